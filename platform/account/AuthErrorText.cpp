#include "platform/account/AuthErrorText.h"

#include <array>

namespace kavo {
namespace {

using Row = AuthErrorText::Row;

// Rows are tried in order; a row with a detail condition comes before the plain row of its
// code. No text may contain the phrase of another kind: the locked-account text, for one,
// must not speak of a password, because the sign-in flow looks for "password" first.
constexpr std::array<Row, 25> kRows = {{
    {"EMAIL_NOT_FOUND", "",
     "There is no user record corresponding to this identifier. The user may have been "
     "deleted."},
    {"USER_NOT_FOUND", "",
     "There is no user record corresponding to this identifier. The user may have been "
     "deleted."},
    {"INVALID_PASSWORD", "", "The password is invalid or the user does not have a password."},
    {"INVALID_LOGIN_CREDENTIALS", "", "The e-mail address or the password is incorrect."},
    {"TOO_MANY_ATTEMPTS_TRY_LATER", "temporarily disabled",
     "Access to this account has been temporarily disabled due to unusual activity. Try again "
     "later."},
    {"TOO_MANY_ATTEMPTS_TRY_LATER", "",
     "We have blocked all requests from this device due to unusual activity. Try again later."},
    {"EMAIL_EXISTS", "", "The email address is already in use by another account."},
    {"USER_DISABLED", "", "The user account has been disabled by an administrator."},
    {"WEAK_PASSWORD", "", "The chosen passphrase is too short or too simple."},
    {"INVALID_EMAIL", "", "The email address is badly formatted."},
    {"MISSING_EMAIL", "", "An email address must be given."},
    {"MISSING_PASSWORD", "", "A passphrase must be given."},
    {"INVALID_ID_TOKEN", "",
     "The user's credential is no longer valid. The user must sign in again."},
    {"TOKEN_EXPIRED", "", "The user's credential has expired. The user must sign in again."},
    {"INVALID_REFRESH_TOKEN", "",
     "The stored sign-in credential is not valid or was revoked. The user must sign in again."},
    {"MISSING_REFRESH_TOKEN", "", "No stored sign-in credential was given."},
    {"OPERATION_NOT_ALLOWED", "", "This way of signing in is not enabled for the app."},
    {"API key not valid. Please pass a valid API key.", "",
     "The identity service does not accept the app's API key."},
    {"PERMISSION_DENIED", "", "The identity service does not allow this request."},
    {AuthErrorText::kNetworkError, "",
     "A network error (such as timeout, interrupted connection or unreachable host) has "
     "occurred."},
    {AuthErrorText::kInternalError, "", "An internal error has occurred."},
    {AuthErrorText::kUnreadableReply, "",
     "The identity service sent a reply that could not be read."},
    {AuthErrorText::kNoCurrentUser, "", "No user is signed in to the identity service."},
    {AuthErrorText::kUserMismatch, "",
     "The supplied credential does not belong to the signed-in user."},
    {"", "", "The identity service refused the request."},
}};

bool IsPlainCode(std::string_view code) {
    if (code.empty())
        return false;
    for (char c : code) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

}  // namespace

std::span<const Row> AuthErrorText::Table() {
    return {kRows.data(), kRows.size()};
}

std::string AuthErrorText::ForCode(std::string_view code, std::string_view detail) {
    for (const Row& row : kRows) {
        if (row.code.empty())
            break;
        if (row.code == code && (row.detailContains.empty() ||
                                 detail.find(row.detailContains) != std::string_view::npos)) {
            return std::string(row.text);
        }
    }
    // Another code: the plain fallback, naming the code when it is a plain upper-case code
    // (which cannot hold any of the lower-case phrases the flows look for).
    std::string text(kRows.back().text);
    if (IsPlainCode(code)) {
        text.pop_back();
        text.append(" (").append(code).append(").");
    }
    return text;
}

std::string AuthErrorText::ForMessage(std::string_view message) {
    constexpr std::string_view kSeparator = " : ";
    size_t split = message.find(kSeparator);
    if (split == std::string_view::npos)
        return ForCode(message);
    return ForCode(message.substr(0, split), message.substr(split + kSeparator.size()));
}

}  // namespace kavo
