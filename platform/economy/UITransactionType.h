#pragma once

#include <cstdint>

#include "platform/rest/TransactionData.h"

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

// The row kind of a transaction: withdrawals by currency, conversions by currency and by
// whether the back end made them at a pot's end (the pending placeholder counts as one);
// NONE for a currency or kind the list does not know.
inline UITransactionType UITransactionTypeOf(const TransactionData& t) {
    const bool payout = t.transactionType == "payout";
    const bool conversion =
        t.transactionType == "credit_conversion" || t.transactionType == "fake_credit_conversion";
    const bool automatic = t.conversionType == 2;
    if (t.currencyType == 1) {
        if (payout)
            return UITransactionType::WITHDRAWAL_USD;
        if (conversion)
            return automatic ? UITransactionType::AUTO_CONVERSION_USD
                             : UITransactionType::CONVERSION_USD;
    } else if (t.currencyType == 2) {
        if (payout)
            return UITransactionType::WITHDRAWAL_IOTA;
        if (conversion)
            return automatic ? UITransactionType::AUTO_CONVERSION_IOTA
                             : UITransactionType::CONVERSION_IOTA;
    }
    return UITransactionType::NONE;
}

}  // namespace kavo
