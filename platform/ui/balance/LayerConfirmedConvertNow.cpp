#include "platform/ui/balance/LayerConfirmedConvertNow.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/ui/Text.h"
#include "platform/account/CurrencyType.h"
#include "platform/economy/MoneyText.h"
#include "platform/rest/TransactionData.h"
#include "platform/ui/balance/PanelBalance.h"

namespace kavo {

namespace {

// "1 : r" with at most `decimals` decimals and no trailing zeros: a rate is a plain ratio,
// not an amount, so it takes no group separators.
std::string Ratio(double r, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, r);
    std::string s = buffer;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    return "1 : " + s;
}

}  // namespace

void LayerConfirmedConvertNow::InitializeWithData(const TransactionData& t) {
    Layer::InitializeWithData(t);
    const engine::Culture& culture = _panel.GetCulture();
    if (_view.tokens != nullptr)
        _view.tokens->SetText(MoneyText::Tokens(t.credits, culture));
    if (_view.date != nullptr)
        _view.date->SetText(t.transactionTimeStr);
    std::string earnings;
    std::string rate;
    switch (static_cast<CurrencyType>(t.currencyType)) {
        case CurrencyType::CASH:
            // Four decimals is what "n4" shows; the ratio keeps six.
            earnings = MoneyText::Cash(t.creditsCashValue, culture);
            if (t.credits > 0)
                rate = Ratio(t.creditsCashValue / static_cast<double>(t.credits), 6);
            break;
        case CurrencyType::IOTA:
            earnings = MoneyText::Iota(t.creditsIOTAValue, culture);
            if (t.credits > 0)
                rate = Ratio(
                    static_cast<double>(t.creditsIOTAValue) / static_cast<double>(t.credits), 6);
            break;
        case CurrencyType::NONE:
            break;
    }
    if (_view.earnings != nullptr)
        _view.earnings->SetText(earnings);
    if (_view.rate != nullptr)
        _view.rate->SetText(rate);
}

}  // namespace kavo
