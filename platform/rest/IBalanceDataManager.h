#pragma once

#include <string_view>

#include "platform/account/TokenValueData.h"
#include "platform/rest/TransactionData.h"

namespace kavo {

// What the REST client hands to the holder of the money-side state.
class IBalanceDataManager {
  public:
    virtual ~IBalanceDataManager() = default;

    // The currencies reply, as received (not empty).
    virtual void UpdateCurrencies(std::string_view currenciesData) = 0;
    virtual void UpdateCurrentTokenValue(const TokenValueData& tokenValueData) = 0;
    // Restarts the transaction paging from the newest, and allows paging again.
    virtual void ResetNextTransactionRequestIndex() = 0;
    // Adds or replaces one transaction.
    virtual void AddTransactionData(const TransactionData& transactionData) = 0;
    // The back end refused a conversion because the quoted rates had expired.
    virtual void NeedNewConversionRates(bool needed) = 0;
};

}  // namespace kavo
