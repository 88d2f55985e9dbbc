/*
 * Holds the fixed table of preference keys and answers which row describes a given key. Find scans
 * the whole table, letting an exact row win over prefix rows and a longer prefix over a shorter
 * one, so the order of the rows does not affect the answer. The table is constant, so the spans
 * and row pointers handed out stay valid for the whole run.
 */
#include "platform/account/PreferenceKeys.h"

#include <array>

#include "platform/core/PlatformConstants.h"

namespace kavo {
namespace {

using PC = PlatformConstants;
using F = PreferenceForm;

// The size must match the rows: one row too many does not compile, while one too few leaves a
// blank exact row that Find would return for an empty key.
constexpr std::array<PreferenceKey, 19> kKeys = {{
    {PC::SEEN_HOWITWORKS_KEY, "SEEN_HOWITWORKS_KEY", F::EncryptedInt, "0", false, false},
    {PC::LAST_USER_FIRE_ACCESS_TOKEN_KEY, "LAST_USER_FIRE_ACCESS_TOKEN_KEY", F::EncryptedText, "",
     false, true},
    {PC::LAST_USER_EMAIL_KEY, "LAST_USER_EMAIL_KEY", F::EncryptedText, "", false, false},
    {PC::LAST_USER_PASS_KEY, "LAST_USER_PASS_KEY", F::EncryptedText, "", false, true},
    {PC::LAST_IOTA_ADDRESS_ENTRY_KEY, "LAST_IOTA_ADDRESS_ENTRY_KEY", F::EncryptedText, "", false,
     false},
    {PC::LAST_CASH_EMAIL_ENTRY_KEY, "LAST_CASH_EMAIL_ENTRY_KEY", F::EncryptedText, "", false,
     false},
    {PC::LAST_REPORTED_USER_LANGUAGE_KEY, "LAST_REPORTED_USER_LANGUAGE_KEY", F::EncryptedInt, "-1",
     false, false},
    {PC::POLICY_VERSION_AGREEMENT_KEY, "POLICY_VERSION_AGREEMENT_KEY", F::EncryptedInt, "0", false,
     false},
    {PC::LAST_REPORTED_CURRENT_TOKEN_KEY, "LAST_REPORTED_CURRENT_TOKEN_KEY", F::EncryptedLong, "0",
     false, false},
    {PC::VERIFICATION_EMAIL_SENT_PRE_KEY, "VERIFICATION_EMAIL_SENT_PRE_KEY", F::EncryptedText, "0",
     true, false},
    {"isa_atp_k", "", F::EncryptedInt, "0", false, false},
    {"isa_v_k", "", F::EncryptedInt, "0", false, false},
    {"isa_fte_k", "", F::EncryptedInt, "0", false, false},
    {"isa_fw_k", "", F::EncryptedInt, "0", false, false},
    {"isa_wfa_k", "", F::EncryptedInt, "0", false, false},
    // The funnel flag is an exact key that shares the progression events' prefix.
    {"ga_first_time_funnel_active", "", F::PlainInt, "0", false, false},
    {"ga_", "", F::EncryptedInt, "0", true, false},
    {"nb_best", "KEY_BEST", F::PlainInt, "0", false, false},
    {"kvglvlsc", "", F::EncryptedText, "", false, false},
}};

}  // namespace

std::span<const PreferenceKey> PreferenceKeys::All() {
    return {kKeys.data(), kKeys.size()};
}

const PreferenceKey* PreferenceKeys::Find(std::string_view key) {
    const PreferenceKey* best = nullptr;
    for (const PreferenceKey& row : kKeys) {
        if (!row.isPrefix) {
            // An exact match ends the search even if a prefix was found earlier:
            // "ga_first_time_funnel_active" gives the plain int row, while "ga_x" gives the
            // encrypted "ga_" row.
            if (row.key == key)
                return &row;
        } else if (key.size() > row.key.size() && key.starts_with(row.key)) {
            // The key must be longer than the prefix, so "ga_" alone matches nothing and yields
            // null.
            if (best == nullptr || row.key.size() > best->key.size())
                best = &row;
        }
    }
    return best;
}

std::string_view PreferenceKeys::FormName(PreferenceForm form) {
    switch (form) {
        case PreferenceForm::EncryptedInt:
            return "encrypted int";
        case PreferenceForm::EncryptedLong:
            return "encrypted 64-bit int";
        case PreferenceForm::EncryptedText:
            return "encrypted text";
        case PreferenceForm::PlainInt:
            return "plain int";
    }
    // Reached only by a value outside the enumerators; a new form needs its own case above.
    return "unknown";
}

}  // namespace kavo
