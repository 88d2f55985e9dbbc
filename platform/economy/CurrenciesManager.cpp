/*
 * Keeps the last currency list received and answers lookups by name from it.
 * OnReceiveCurrenciesInfo replaces the list as a whole; until it has run, GetCurrency finds
 * nothing and GetMinWithdrawalFor gives its default.
 */
#include "platform/economy/CurrenciesManager.h"

#include <string>

#include "engine/services/JsonRecordReader.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/rest/CurrencyResponseData.h"
#include "platform/rest/JsonArrayElements.h"

namespace kavo {

void CurrenciesManager::OnReceiveCurrenciesInfo(std::string_view responseData) {
    std::vector<Currency> received;
    auto elements = JsonArrayElements::Split(responseData);
    if (!elements) {
        PlatformDebugConsole::PrintError("OnReceiveCurrenciesInfo Error = " + elements.Error());
    } else {
        for (const std::string& element : elements.Value()) {
            CurrencyResponseData data;
            if (engine::Status s = engine::JsonRecordReader::Read(element, data); !s) {
                PlatformDebugConsole::PrintError("OnReceiveCurrenciesInfo Error = " + s.Error());
                continue;
            }
            received.push_back({data.currency_name, data.min_withdraw_amount, data.active});
        }
    }
    // Runs after a failed split too, when received is empty, so old entries never outlive a bad
    // reply.
    _currencies = std::move(received);
}

int64_t CurrenciesManager::GetMinWithdrawalFor(std::string_view currencyName) const {
    std::optional<Currency> currency = GetCurrency(currencyName);
    // A listed minimum of 0 is returned as 0; the default stands in only for a missing name.
    return currency ? currency->minWithdrawAmount : kDefaultMinWithdrawal;
}

std::optional<Currency> CurrenciesManager::GetCurrency(std::string_view currencyName) const {
    for (const Currency& currency : _currencies) {
        // The match is exact, including case, and ignores the active flag. The caller gets a copy,
        // which a later reply cannot change.
        if (currency.name == currencyName)
            return currency;
    }
    return std::nullopt;
}

}  // namespace kavo
