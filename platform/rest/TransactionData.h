#pragma once

#include <cstdint>
#include <string>

#include "engine/services/DateTime.h"

namespace kavo {

// One conversion or payout as the balance state keeps and shows it, filled from the back
// end's ConversionsAndPayoutsData. transactionType is "payout", "credit_conversion" or the
// local placeholder "fake_credit_conversion"; conversionType 2 marks the automatic conversion
// at the end of a pot; payoutStatus -1 marks a failed payout. The three time fields stay
// unset (and the text empty) when the back end's date does not read.
struct TransactionData {
    int64_t cashAmnt = 0;
    std::string cashEmail;
    int64_t iotaAmnt = 0;
    std::string iotaAddress;
    int32_t currencyType = 0;
    double cashOpeningBalance = 0.0;
    int64_t iotaOpeningBalance = 0;
    std::string iotaMessageID;
    std::string iotaMessageUrl;
    std::string transactionType;
    engine::DateTime transactionTime;     // local wall-clock time of creation
    engine::DateTime transactionUTCTime;  // the same instant in UTC
    std::string transactionTimeStr;       // the local time's display text
    int32_t payoutStatus = 0;
    std::string payoutID;
    std::string creditConversionID;
    int64_t credits = 0;
    double creditConversionRate = 0.0;
    double creditsCashValue = 0.0;
    // Whole IOTA units, as the back end counts them: a double would round counts above 2^53.
    int64_t creditsIOTAValue = 0;
    int32_t conversionType = 0;
};

}  // namespace kavo
