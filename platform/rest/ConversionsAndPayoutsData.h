/*
 * A flat record that serves two kinds of entry, with a table pairing each member with its JSON
 * key. Conversions and payouts share the one struct, so a reader has to find out which kind it
 * holds before relying on the fields of either.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/services/DateTime.h"
#include "engine/services/JsonRecord.h"

namespace kavo {

// One conversion or payout of the user, as the transaction list carries it. A payout has a
// payout_id, a conversion a credit_conversion_id. Dates that are not in the back end's exact
// form stay unset.
struct ConversionsAndPayoutsData {
    // Empty by default, as is credit_conversion_id; whichever of the two is filled tells the kind
    // of entry.
    std::string payout_id;
    int32_t user_id = 0;
    int32_t product_id = 0;
    // A whole number, whereas cash_opening_balance and cash_value are floating point; do not mix
    // them without checking the unit of each.
    int32_t cash_amount = 0;
    std::string cash_email;
    int64_t iota_amount = 0;
    std::string iota_address;
    int32_t currency_type = 0;
    double cash_opening_balance = 0.0;
    int64_t iota_opening_balance = 0;
    // Kept as the raw number. Zero is also the initial value, so a 0 alone does not show that the
    // back end sent one.
    int32_t status = 0;
    std::string iota_message_id;
    std::string message_url;
    // Check that a date is set before showing or sorting by it.
    engine::DateTime created;
    engine::DateTime last_update;
    std::string type;
    std::string credit_conversion_id;
    int64_t credits = 0;
    double credit_conversion_rate = 0.0;
    double cash_value = 0.0;
    int64_t iota_value = 0;
    int32_t conversion_type = 0;

    static constexpr auto JsonFields() {
        using R = ConversionsAndPayoutsData;
        using engine::JsonField;
        // Members carry the same snake_case names as their keys, which makes a mismatched pair
        // easy to spot. Keep both sides together when adding a field, and give the member a
        // default so that a fresh record stays well defined.
        return std::tuple{JsonField("payout_id", &R::payout_id),
                          JsonField("user_id", &R::user_id),
                          JsonField("product_id", &R::product_id),
                          JsonField("cash_amount", &R::cash_amount),
                          JsonField("cash_email", &R::cash_email),
                          JsonField("iota_amount", &R::iota_amount),
                          JsonField("iota_address", &R::iota_address),
                          JsonField("currency_type", &R::currency_type),
                          JsonField("cash_opening_balance", &R::cash_opening_balance),
                          JsonField("iota_opening_balance", &R::iota_opening_balance),
                          JsonField("status", &R::status),
                          JsonField("iota_message_id", &R::iota_message_id),
                          JsonField("message_url", &R::message_url),
                          JsonField("created", &R::created),
                          JsonField("last_update", &R::last_update),
                          JsonField("type", &R::type),
                          JsonField("credit_conversion_id", &R::credit_conversion_id),
                          JsonField("credits", &R::credits),
                          JsonField("credit_conversion_rate", &R::credit_conversion_rate),
                          JsonField("cash_value", &R::cash_value),
                          JsonField("iota_value", &R::iota_value),
                          JsonField("conversion_type", &R::conversion_type)};
    }
};

}  // namespace kavo
