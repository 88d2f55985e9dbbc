#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/economy/Currency.h"

namespace kavo {

// The currencies the back end offers, in the order of its last reply. Main thread only.
class CurrenciesManager {
  public:
    // The minimum IOTA withdrawal until the back end says otherwise.
    static constexpr int64_t kDefaultMinWithdrawal = 106500;

    // Replaces the list with the readable elements of a JSON array of currencies; an element
    // that does not read is logged and skipped, an unreadable array empties the list.
    void OnReceiveCurrenciesInfo(std::string_view responseData);
    // The first currency of that name's minimum withdrawal; kDefaultMinWithdrawal when none.
    int64_t GetMinWithdrawalFor(std::string_view currencyName) const;
    // The first currency of that name, if any.
    std::optional<Currency> GetCurrency(std::string_view currencyName) const;
    const std::vector<Currency>& Currencies() const { return _currencies; }

  private:
    std::vector<Currency> _currencies;
};

}  // namespace kavo
