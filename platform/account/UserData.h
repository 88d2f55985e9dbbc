/*
 * Holds the back end's full record of one user, with JsonFields tying its members to their JSON
 * keys. UserAccountData::SetUserData copies it whole, taking the id and e-mail itself and leaving
 * the rest to TakeUserRecord.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// The back end's user record.
struct UserData {
    int32_t user_id = 0;
    std::string email;
    std::string iota_address;
    double cash_balance = 0.0;
    int64_t iota_balance = 0;
    std::string cash_email;
    std::string ref_code;
    int32_t ref_used = 0;
    int32_t ref_status = 0;
    // The default 0 is neither number; UserAccountData reads it as IOTA.
    int32_t default_currency = 0;  // 1 cash, 2 IOTA
    int64_t current_credit = 0;
    // HasAgreedToTerms takes 0 as no acceptance on the back end and -1 as not known.
    int32_t policy_version_accepted = 0;

    // TakeUserRecord reads these members by name from UpdateUserResponseData too, so renaming one
    // here means renaming it there.
    static constexpr auto JsonFields() {
        using R = UserData;
        using engine::JsonField;
        return std::tuple{JsonField("user_id", &R::user_id),
                          JsonField("email", &R::email),
                          JsonField("iota_address", &R::iota_address),
                          JsonField("cash_balance", &R::cash_balance),
                          JsonField("iota_balance", &R::iota_balance),
                          JsonField("cash_email", &R::cash_email),
                          JsonField("ref_code", &R::ref_code),
                          JsonField("ref_used", &R::ref_used),
                          JsonField("ref_status", &R::ref_status),
                          JsonField("default_currency", &R::default_currency),
                          JsonField("current_credit", &R::current_credit),
                          JsonField("policy_version_accepted", &R::policy_version_accepted)};
    }
};

}  // namespace kavo
