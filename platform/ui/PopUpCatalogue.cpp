/*
 * Holds the fixed table that ties each pop-up message kind to its name and message terms, and
 * answers lookups on it. The table is built at compile time and indexed directly by enum value,
 * which a static_assert protects by checking the row order. Lookup by name scans the rows instead.
 * The full term list is gathered from the table and a few fixed terms on first use and then kept,
 * so the views and references handed out stay valid while the program runs.
 */
#include "platform/ui/PopUpCatalogue.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kavo {

namespace {

using P = POPUP_TYPE;

// Kind, name, plain-form message term, the term of the other forms.
constexpr std::array<PopUpKind, kPopUpTypeCount> kKinds{{
    {P::NONE, "NONE", "", ""},
    {P::EMAIL_ALREADY_REGISTERED, "EMAIL_ALREADY_REGISTERED", "email_already_registered", ""},
    {P::LOGIN_SERVER_ERROR, "LOGIN_SERVER_ERROR", "sorry_server_error", ""},
    {P::GET_USERDATA_SERVERERROR, "GET_USERDATA_SERVERERROR", "sorry_server_error", ""},
    {P::INVALID_EMAIL, "INVALID_EMAIL", "invalid_email_msg", ""},
    {P::INVALID_PASSWORD, "INVALID_PASSWORD", "invalid_password_msg", ""},
    {P::FIREBASE_NO_USER, "FIREBASE_NO_USER", "firebase_invalid_user", ""},
    {P::CONVERT_TOKEN_SUCCESS, "CONVERT_TOKEN_SUCCESS", "", ""},
    {P::CONVERT_RATE_CHANGE, "CONVERT_RATE_CHANGE", "sorry_rates_changed", ""},
    {P::CONVERT_TOKEN_FAIL, "CONVERT_TOKEN_FAIL", "sorry_error", ""},
    {P::IOTA_ADDRESS_CHANGE_CONFIRM, "IOTA_ADDRESS_CHANGE_CONFIRM", "", ""},
    {P::IOTA_ADDRESS_ADD, "IOTA_ADDRESS_ADD", "", ""},
    {P::WITHDRAWAL_AMOUNT_MISSING, "WITHDRAWAL_AMOUNT_MISSING", "withdrawal_amount_missing", ""},
    {P::WITHDRAWAL_INFO_MISSING, "WITHDRAWAL_INFO_MISSING", "withdrawal_info_missing", ""},
    {P::NO_INTERNET, "NO_INTERNET", "no_internet_msg", ""},
    {P::BELOW_MIN_IOTA_ALLOWED, "BELOW_MIN_IOTA_ALLOWED", "sorry_iota_convert_not_enough", ""},
    {P::INCORRECT_PASSWORD, "INCORRECT_PASSWORD", "incorrect_password", ""},
    {P::CONVERSION_RATE_EXPIRED, "CONVERSION_RATE_EXPIRED", "sorry_try_again", ""},
    {P::MISSING_REFERRAL_CODE, "MISSING_REFERRAL_CODE", "incorrect_ref_code", ""},
    {P::REFERRAL_PENDING, "REFERRAL_PENDING", "referral_pending", ""},
    {P::REFERRAL_MISSING, "REFERRAL_MISSING", "referral_unusable", ""},
    {P::SERVER_ERROR, "SERVER_ERROR", "sorry_server_error", ""},
    {P::SUCCESS, "SUCCESS", "", ""},
    {P::DELETE_ACCOUNT_WARNING, "DELETE_ACCOUNT_WARNING", "", "delete_account_pop_warning"},
    {P::DELETE_ACCT_SUCCESS, "DELETE_ACCT_SUCCESS", "delete_account_success", ""},
    {P::INCORRECT_CAPTCHA, "INCORRECT_CAPTCHA", "incorrect_captcha", ""},
    {P::UPGRADE_APP, "UPGRADE_APP", "", ""},
    {P::IOTA_WITHDRAWAL_NOT_AVAILABLE, "IOTA_WITHDRAWAL_NOT_AVAILABLE", "",
     "iota_withdrawal_not_available"},
    {P::IOTA_WITHDRAWAL_LESS_MINIMUM, "IOTA_WITHDRAWAL_LESS_MINIMUM", "",
     "iota_withdrawal_less_minimum"},
    {P::CASH_WTHDRAWAL_NOT_ENOUGH, "CASH_WTHDRAWAL_NOT_ENOUGH", "cash_withdrawal_not_enough", ""},
    {P::CASH_WITHDRAWAL_EMAIL_MISSING, "CASH_WITHDRAWAL_EMAIL_MISSING",
     "cash_withdrawal_email_missing", ""},
    {P::CASH_WITHDRAWAL_INVALID_EMAIL, "CASH_WITHDRAWAL_INVALID_EMAIL",
     "cash_withdrawal_invalid_email", ""},
    {P::IOTA_WITHDRAWAL_INCORRECT_ADDRESS, "IOTA_WITHDRAWAL_INCORRECT_ADDRESS",
     "iota_withdrawal_incorrect_address", ""},
    {P::WITHDRAW_FAILED, "WITHDRAW_FAILED", "withdraw_failed", ""},
    {P::UNVERIFIED_WITHDRAW, "UNVERIFIED_WITHDRAW", "withdraw_failed",
     "unverified_withdrawal_error"},
    {P::INPUT_EMAIL_MISSING, "INPUT_EMAIL_MISSING", "input_email_missing", ""},
    {P::INPUT_PASSWORD_MISSING, "INPUT_PASSWORD_MISSING", "input_password_missing", ""},
    {P::EMAIL_NOT_VERIFIED, "EMAIL_NOT_VERIFIED", "", ""},
    {P::LOGIN_UNUSUAL_ACTIVITY, "LOGIN_UNUSUAL_ACTIVITY", "firebase_unusual_activity", ""},
    {P::LOGIN_TEMP_DISABLED, "LOGIN_TEMP_DISABLED", "firebase_temp_disable", ""},
    {P::USER_STATUS_2, "USER_STATUS_2", "status2_msg", ""},
    {P::USER_STATUS_3, "USER_STATUS_3", "status3_msg", ""},
    {P::DEVICE_TIME_ERROR, "DEVICE_TIME_ERROR", "device_time_error_message", ""},
    {P::SIGNUP_ENSURE_EMAIL, "SIGNUP_ENSURE_EMAIL", "sign_up_email_ensure", ""},
    {P::SYSTEM_MESSAGE, "SYSTEM_MESSAGE", "", ""},
    {P::EMAIL_NOT_VERIFIED_YET, "EMAIL_NOT_VERIFIED_YET", "email_still_not_verified", ""},
    {P::FIREFLY_WITHDRAWAL_DEPRECATED, "FIREFLY_WITHDRAWAL_DEPRECATED", "firefly_wallet_deprecated",
     ""},
}};

// The rows must stay in value order: Of() indexes by value.
constexpr bool InValueOrder() {
    // Also catches a forgotten row: if kPopUpTypeCount grows without one, the last element is
    // zero-initialised, its type reads as 0, and 0 does not match its index.
    for (size_t i = 0; i < kKinds.size(); ++i) {
        if (static_cast<size_t>(kKinds[i].type) != i)
            return false;
    }
    return true;
}
// A row in the wrong place stops the build here. Without this check Of() would silently return
// another kind's message: NO_INTERNET sits at index 14, and swapping it with its neighbour would
// show the text about too little IOTA.
static_assert(InValueOrder(), "the catalogue rows must be in POPUP_TYPE value order");

// Starts from the terms that no row holds and adds those of the rows, in row order. The views
// point at string literals, so they outlive the vector. A term that a pop-up shows without having
// it in a row must be added to this starting list, or Terms() will not report it.
std::vector<std::string_view> CollectTerms() {
    // The buttons, the update pop-up's texts and the address confirmation's two messages,
    // beside the catalogue's own.
    std::vector<std::string_view> terms{"ok_btn",
                                        "yes_btn",
                                        "cancel_btn",
                                        "confirm_btn",
                                        "update_app_title",
                                        "update_app_msg",
                                        "update_app_btn",
                                        "confirm_iota_address",
                                        "iota_changed_warning"};
    for (const PopUpKind& k : kKinds) {
        // Both terms of a row count: UNVERIFIED_WITHDRAW adds "unverified_withdrawal_error"
        // besides "withdraw_failed".
        for (std::string_view t : {k.messageTerm, k.otherMessageTerm}) {
            // Several kinds share a message, so a term is added only once: "sorry_server_error"
            // stands in the rows of LOGIN_SERVER_ERROR, GET_USERDATA_SERVERERROR and SERVER_ERROR
            // but enters the list at the first. Empty terms mean that the form does not exist and
            // are skipped. The linear search is cheap enough for a list built once.
            if (!t.empty() && std::find(terms.begin(), terms.end(), t) == terms.end())
                terms.push_back(t);
        }
    }
    return terms;
}

}  // namespace

std::span<const PopUpKind> PopUpCatalogue::All() {
    return kKinds;
}

// Returns a reference into the static table, so callers may keep it.
const PopUpKind& PopUpCatalogue::Of(POPUP_TYPE type) {
    const auto i = static_cast<size_t>(type);
    // The cast to size_t turns a negative value into a very large one, so this single comparison
    // covers both ends of the range. Anything outside falls back to row 0, whose two terms are
    // empty.
    return i < kKinds.size() ? kKinds[i] : kKinds[0];
}

// The comparison is case-sensitive and takes the whole name, so "no_internet" finds nothing, and
// neither does an empty name. "NONE" is a row like the others and yields POPUP_TYPE::NONE, not an
// empty result.
std::optional<POPUP_TYPE> PopUpCatalogue::Parse(std::string_view name) {
    for (const PopUpKind& k : kKinds) {
        if (k.name == name)
            return k.type;
    }
    return std::nullopt;
}

// Only the question before the deletion counts; DELETE_ACCT_SUCCESS merely reports the result and
// is not destructive. A new kind that confirms something irreversible has to be added here by
// hand, as the table has no column for it.
bool PopUpCatalogue::IsDestructive(POPUP_TYPE type) {
    return type == POPUP_TYPE::DELETE_ACCOUNT_WARNING;
}

std::span<const std::string_view> PopUpCatalogue::Terms() {
    // Built on the first call and kept, because the returned span only points into this vector; a
    // plain local would leave it dangling. Initialisation of a local static is thread-safe in C++.
    static const std::vector<std::string_view> terms = CollectTerms();
    return terms;
}

}  // namespace kavo
