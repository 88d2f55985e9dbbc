/*
 * Fills the confirmation with a payout's amount and destination, choosing both by its currency and
 * formatting the amount in the panel's culture.
 */
#include "platform/ui/balance/LayerConfirmWithdraw.h"

#include "engine/ui/Text.h"
#include "platform/account/CurrencyType.h"
#include "platform/economy/MoneyText.h"
#include "platform/rest/TransactionData.h"
#include "platform/ui/balance/PanelBalance.h"

namespace kavo {

void LayerConfirmWithdraw::InitializeWithData(const TransactionData& t) {
    Layer::InitializeWithData(t);
    // Any currency other than cash is shown as IOTA, so the amount and the address come from the
    // same side.
    const bool cash = t.currencyType == static_cast<int32_t>(CurrencyType::CASH);
    if (_view.amount != nullptr)
        _view.amount->SetText(cash ? MoneyText::CashWhole(t.cashAmnt, _panel.GetCulture())
                                   : MoneyText::Iota(t.iotaAmnt, _panel.GetCulture()));
    if (_view.address != nullptr)
        _view.address->SetText(cash ? t.cashEmail : t.iotaAddress);
}

}  // namespace kavo
