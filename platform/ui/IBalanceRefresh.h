#pragma once

namespace kavo {

// The balance panel as the panel manager refreshes it after a change of the user's data.
class IBalanceRefresh {
  public:
    virtual ~IBalanceRefresh() = default;
    // Shows the current numbers and the transaction list.
    virtual void UpdateNumbersAndTransactions() = 0;
};

}  // namespace kavo
