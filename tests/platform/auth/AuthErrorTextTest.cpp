/*
 * Checks the two-step path from a service message to the reason word a player-facing flow works
 * with. AuthErrorText first turns a message or code into a text, then FirebaseManager searches
 * that text for known phrases, separately for sign-in and sign-up. The phrases are thus a contract
 * between the two classes: rewording a text can change a reason without any compile error. The
 * tests cover the whole path, the texts on their own, and the phrase search on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/account/AuthErrorText.h"
#include "platform/auth/FirebaseManager.h"

namespace kavo {
namespace {

using E = AuthErrorText;

// Takes the client's text, not the service's message; the tests pass messages through ForMessage
// first.
std::string SignIn(std::string_view text) {
    return std::string(FirebaseManager::SignInFailureReason(text));
}
std::string SignUp(std::string_view text) {
    return std::string(FirebaseManager::SignUpFailureReason(text));
}

// Each message the service (or the client itself) can report, and the reason word each flow
// must come to through the client's text.
struct Case {
    // What ForMessage receives: a bare code, a code with an explanation after a colon, or free
    // text.
    std::string_view message;
    std::string_view signIn;
    std::string_view signUp;
};

// Sign-up tells just two kinds apart from the default, email_already and no_internet, so
// wrong-password and lockout codes fall to default_server_error in the last column. The two
// TOO_MANY_ATTEMPTS_TRY_LATER rows share a code and differ by the explanation: bare, it gives
// unusual_activity; with "temporarily disabled" in it, account_temp_disable.
const Case kCases[] = {
    {"EMAIL_NOT_FOUND", "user_missing", "default_server_error"},
    {"USER_NOT_FOUND", "user_missing", "default_server_error"},
    {"INVALID_PASSWORD", "incorrect_password", "default_server_error"},
    {"INVALID_LOGIN_CREDENTIALS", "incorrect_password", "default_server_error"},
    {"TOO_MANY_ATTEMPTS_TRY_LATER", "unusual_activity", "default_server_error"},
    {"TOO_MANY_ATTEMPTS_TRY_LATER : Access to this account has been temporarily disabled due to "
     "many failed login attempts. You can immediately restore it by resetting your password.",
     "account_temp_disable", "default_server_error"},
    {"EMAIL_EXISTS", "default_server_error", "email_already"},
    {"USER_DISABLED", "default_server_error", "default_server_error"},
    {"WEAK_PASSWORD : Password should be at least 6 characters", "default_server_error",
     "default_server_error"},
    {"INVALID_EMAIL", "default_server_error", "default_server_error"},
    {"MISSING_PASSWORD", "default_server_error", "default_server_error"},
    {"INVALID_ID_TOKEN", "default_server_error", "default_server_error"},
    {"TOKEN_EXPIRED", "default_server_error", "default_server_error"},
    {"INVALID_REFRESH_TOKEN", "default_server_error", "default_server_error"},
    {"API key not valid. Please pass a valid API key.", "default_server_error",
     "default_server_error"},
    {E::kNetworkError, "no_internet", "no_internet"},
    {E::kInternalError, "no_internet", "no_internet"},
    {E::kUnreadableReply, "default_server_error", "default_server_error"},
    {"SOME_NEW_CODE", "default_server_error", "default_server_error"},
    // A message that is not a plain code may hold anything: none of it reaches the text.
    {"the password is no user record already", "default_server_error", "default_server_error"},
};

// Both flows read the same text, so a wording that suits one must not mislead the other. The text
// is printed on failure, as it shows which of the two steps went wrong.
TEST(AuthErrorTextTest, EachServiceMessageLeadsToTheReasonOfItsKind) {
    for (const Case& c : kCases) {
        const std::string text = E::ForMessage(c.message);
        EXPECT_EQ(SignIn(text), c.signIn) << c.message << " -> " << text;
        EXPECT_EQ(SignUp(text), c.signUp) << c.message << " -> " << text;
    }
}

// A text with two phrases would get its reason from the order of the search and not from its
// meaning. For example, one holding both "no user record" and "password" comes out as
// user_missing.
TEST(AuthErrorTextTest, EveryTextOfTheTableCarriesAtMostOneKindOfPhrase) {
    const std::string_view phrases[] = {"no user record", "password",      "unusual activity",
                                        "already",        "network error", "An internal error"};
    for (const E::Row& row : E::Table()) {
        // Goes up by one per phrase found, as the comparison counts as 0 or 1. The search is
        // case-sensitive, so "Password" does not count as "password".
        int kinds = 0;
        for (std::string_view phrase : phrases)
            kinds += row.text.find(phrase) != std::string_view::npos;
        // The locked-account text is the one that pairs "unusual activity" with
        // "temporarily disabled"; that pair counts as one kind.
        EXPECT_LE(kinds, 1) << row.code << ": " << row.text;
    }
}

// Quoting arbitrary text could smuggle a phrase into the result: "password reset needed" would
// then read as incorrect_password.
TEST(AuthErrorTextTest, AnUnknownCodeIsNamedOnlyWhenItIsAPlainCode) {
    EXPECT_NE(E::ForCode("QUOTA_EXCEEDED").find("(QUOTA_EXCEEDED)"), std::string::npos);
    const std::string odd = E::ForCode("password reset needed");
    EXPECT_EQ(odd.find("password"), std::string::npos) << odd;
    // Empty and lower-case input end in the same general text.
    EXPECT_EQ(E::ForCode(""), E::ForCode("weird code"));
}

// The sign-in table is read in order: the first match wins.
TEST(AuthErrorTextTest, TheSignInTableIsReadInOrder) {
    struct Order {
        std::string_view text;
        std::string_view reason;
    };
    // The rows hold two phrases where order matters. "password and unusual activity" gives
    // incorrect_password, so "password" is looked for before "unusual activity". "temporarily
    // disabled" counts only together with "unusual activity"; alone it gives the default.
    const Order orders[] = {
        {"no user record; the password is wrong", "user_missing"},
        {"network error while checking the password", "no_internet"},
        {"An internal error: unusual activity", "no_internet"},
        {"password and unusual activity", "incorrect_password"},
        {"temporarily disabled after unusual activity", "account_temp_disable"},
        {"unusual activity", "unusual_activity"},
        {"temporarily disabled", "default_server_error"},
        {"cancelled", "default_server_error"},
        {"No User Record", "default_server_error"},  // matched case-sensitively
    };
    for (const Order& o : orders)
        EXPECT_EQ(SignIn(o.text), o.reason) << o.text;
    // In sign-up, "already" is looked for before the network phrases.
    EXPECT_EQ(SignUp("already taken, network error"), "email_already");
    EXPECT_EQ(SignUp("cancelled"), "default_server_error");
}

}  // namespace
}  // namespace kavo
