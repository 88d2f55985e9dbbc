#pragma once

namespace kavo {

// The payout currency; written "usd" and "iota" in requests and in the default-currency setting.
enum class CurrencyType {
    NONE = 0,
    CASH = 1,
    IOTA = 2,
};

}  // namespace kavo
