/*
 * Turns a REST kind into the text used in log lines and analytics events, by using its number as
 * an index into a fixed table.
 */
#include "platform/rest/REST.h"

#include <array>

namespace kavo {

namespace {

// Entries are found by position, so their order must follow the enum's values. A missing entry
// would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kRESTCount> kNames = {
    "NONE",
    "GET_USER_DATA",
    "USER_LOGIN",
    "GET_PROD_INFO",
    "ADD_KAVO_TOKENS",
    "GET_TOKEN_VALUE",
    "CONVERT_TOKENS_IOTA",
    "CONVERT_TOKENS_USD",
    "UPDATE_IOTA_ADDRESS",
    "UPDATE_CASH_EMAIL",
    "UPDATE_DEFAULT_CURRENCY",
    "CASH_PAYOUT",
    "GET_TRANSACTIONS_LIST",
    "GET_IOTA_INFO",
    "SEND_FRIENDS_REFERRAL",
    "DELETE_ACCT",
    "RECORD_CHEATER",
    "GET_SYSTEM_STATUS",
    "GET_USER_NONCE",
    "GET_DEVICE_INTEGRITY",
    "GET_EVENT_AMOUNTS",
    "UPDATE_POLICY_VERSION",
    "SPEND_KAVO_TOKENS",
    "GET_EVENT_DATA",
    "IOTA_PAYOUT",
    "GET_USER_STREAKS",
    "CLAIM_STREAK_TOKENS",
    "GET_CURRENCIES_INFO",
    "GET_CROSS_PROMO_INFO",
};

}  // namespace

std::string_view RESTName(REST restType) {
    auto index = static_cast<int32_t>(restType);
    if (index < 0 || index >= kRESTCount)
        return "UNKNOWN";
    return kNames[static_cast<size_t>(index)];
}

// Only A to Z change, whatever the locale; underscores stay, so "USER_LOGIN" gives "user_login".
std::string RESTNameLower(REST restType) {
    std::string name(RESTName(restType));
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

}  // namespace kavo
