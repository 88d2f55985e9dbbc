#pragma once

#include <array>
#include <string_view>

namespace kavo {

// The platform's fixed values. The storage cipher's key texts (the storage password KEY_1
// and the storage salt KEY_2) are installation settings, not constants: see StorageKeys and
// PlatformSettings.
struct PlatformConstants {
    // Operating-system name reported in error reports.
    static constexpr std::string_view OS = "Android";
    // The language codes the player can choose, by index.
    static constexpr std::array<std::string_view, 12> LanguagesAvailable = {
        "zh-CN", "zh-TW", "en", "fr", "de-DE", "it-IT", "ja", "ko", "pt", "ru", "es", "th"};
    // Index of "en" in LanguagesAvailable, the language used when none was chosen.
    static constexpr int ENGLISH_LANGUAGE_INDEX = 2;
    // Platform version, part of the app-version header.
    static constexpr std::string_view PLATFORM_VERSION = "1.1.7";
    // Back-end interface version, part of the app-version header.
    static constexpr std::string_view DB_VERSION = "1.0.0";
    // The terms version that an acceptance records.
    static constexpr int CURRENT_POLICY_VERSION = 1;
    // Placeholder for missing player-behaviour SDK credentials.
    static constexpr std::string_view ANYBRAIN_NO_ID = "no-id";

    // Preference keys (see PreferenceKeys for the form and default of each).
    static constexpr std::string_view SEEN_HOWITWORKS_KEY = "shiw_k";
    static constexpr std::string_view LAST_USER_FIRE_ACCESS_TOKEN_KEY = "lufbat_k";
    static constexpr std::string_view LAST_USER_EMAIL_KEY = "lue_k";
    // Holds the identity service's refresh token of the last signed-in user; the password
    // itself is never stored.
    static constexpr std::string_view LAST_USER_PASS_KEY = "lup_k";
    static constexpr std::string_view LAST_IOTA_ADDRESS_ENTRY_KEY = "liae_k";
    static constexpr std::string_view LAST_CASH_EMAIL_ENTRY_KEY = "lcee_k";
    static constexpr std::string_view LAST_REPORTED_USER_LANGUAGE_KEY = "lrul_k";
    static constexpr std::string_view POLICY_VERSION_AGREEMENT_KEY = "pva_k";
    static constexpr std::string_view LAST_REPORTED_CURRENT_TOKEN_KEY = "lrct_k";
    // Followed by the user's e-mail in lower case.
    static constexpr std::string_view VERIFICATION_EMAIL_SENT_PRE_KEY = "veres_k_";

    // Why a sign-in or an account creation failed, as the sign-in panels and pop-ups tell
    // them apart.
    static constexpr std::string_view FIREBASE_NO_USER = "user_missing";
    static constexpr std::string_view FIREBASE_NO_INTERNET = "no_internet";
    static constexpr std::string_view FIREBASE_INCORRECT_PASSWORD = "incorrect_password";
    static constexpr std::string_view FIREBASE_TEMP_DISABLE = "account_temp_disable";
    static constexpr std::string_view FIREBASE_UNUSUAL_ACTIVITY = "unusual_activity";
    static constexpr std::string_view FIREBASE_DEFAULT_SERVER = "default_server_error";
    static constexpr std::string_view EMAIL_ALREADY_REGISTERED = "email_already";
    static constexpr std::string_view NO_NETWORK_INTERNET = "no_internet";
};

}  // namespace kavo
