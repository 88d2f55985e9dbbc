#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kavo {

// The one table from the identity service's error codes to the error texts the auth service
// client reports. The sign-in and sign-up flows choose their reason words by looking for
// phrases in these texts ("no user record", "password", "unusual activity", "temporarily
// disabled", "already", "network error", "An internal error"), so each text carries the
// phrase of its kind and no other; a code not in the table gets a text with none of them.
// Stateless.
class AuthErrorText {
  public:
    struct Row {
        std::string_view code;  // the service's code, or one of the client's own below
        // Only when the service's detail (after " : ") contains this; "" matches any.
        std::string_view detailContains;
        std::string_view text;
    };

    // The client's own codes, for outcomes that carry no code of the service.
    static constexpr std::string_view kNetworkError = "NETWORK_REQUEST_FAILED";  // no reply
    static constexpr std::string_view kInternalError = "INTERNAL_ERROR";         // 500 or more
    static constexpr std::string_view kUnreadableReply = "UNREADABLE_REPLY";
    static constexpr std::string_view kNoCurrentUser = "NO_CURRENT_USER";
    static constexpr std::string_view kUserMismatch = "USER_MISMATCH";

    // The text for a code and its detail: the first row of the table that matches both.
    static std::string ForCode(std::string_view code, std::string_view detail = {});
    // The text for the message of a service error reply: "CODE" or "CODE : detail".
    static std::string ForMessage(std::string_view message);

    static std::span<const Row> Table();
};

}  // namespace kavo
