#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavo {

// The kinds of back-end call. The member names also name the analytics events of a call
// ("rest_" or "rest_fail_" followed by the name in lower case) and appear in log lines.
enum class REST : int32_t {
    NONE = 0,
    GET_USER_DATA = 1,
    USER_LOGIN = 2,
    GET_PROD_INFO = 3,
    ADD_KAVO_TOKENS = 4,
    GET_TOKEN_VALUE = 5,
    CONVERT_TOKENS_IOTA = 6,
    CONVERT_TOKENS_USD = 7,
    UPDATE_IOTA_ADDRESS = 8,
    UPDATE_CASH_EMAIL = 9,
    UPDATE_DEFAULT_CURRENCY = 10,
    CASH_PAYOUT = 11,
    GET_TRANSACTIONS_LIST = 12,
    GET_IOTA_INFO = 13,  // defined, never issued
    SEND_FRIENDS_REFERRAL = 14,
    DELETE_ACCT = 15,
    RECORD_CHEATER = 16,
    GET_SYSTEM_STATUS = 17,
    GET_USER_NONCE = 18,
    GET_DEVICE_INTEGRITY = 19,
    GET_EVENT_AMOUNTS = 20,
    UPDATE_POLICY_VERSION = 21,
    SPEND_KAVO_TOKENS = 22,
    GET_EVENT_DATA = 23,
    IOTA_PAYOUT = 24,
    GET_USER_STREAKS = 25,
    CLAIM_STREAK_TOKENS = 26,
    GET_CURRENCIES_INFO = 27,
    GET_CROSS_PROMO_INFO = 28,
};

// Number of kinds; every value from 0 to kRESTCount - 1 is a member.
inline constexpr int32_t kRESTCount = 29;

// The member name, as "GET_USER_DATA"; "UNKNOWN" for a value that is not a member.
std::string_view RESTName(REST restType);
// The member name in lower case, as the analytics events carry it.
std::string RESTNameLower(REST restType);

}  // namespace kavo
