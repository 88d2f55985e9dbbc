#pragma once

#include <cstdint>

namespace kavo {

// How a transaction is shown in the list: which arrow, caption and amount form its row takes.
enum class UITransactionType : int32_t {
    NONE = 0,
    WITHDRAWAL_IOTA = 1,
    WITHDRAWAL_USD = 2,
    CONVERSION_IOTA = 3,
    CONVERSION_USD = 4,
    AUTO_CONVERSION_USD = 5,
    AUTO_CONVERSION_IOTA = 6,
};

}  // namespace kavo
