#pragma once

#include <string_view>

namespace kavo {

// What the REST client asks of the authentication service client.
class IFirebaseManager {
  public:
    virtual ~IFirebaseManager() = default;

    // Renews the sign-in with the credentials the account record holds: its e-mail and the
    // stored sign-in credential (the identity service's refresh token; the password itself
    // is never stored). The outcome arrives as the manager's own events.
    virtual void ReAuthenticateUser(std::string_view username, std::string_view credential) = 0;
};

}  // namespace kavo
