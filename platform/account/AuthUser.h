#pragma once

#include <string>

namespace kavo {

// The signed-in user of the identity service, as its last reply described it.
struct AuthUser {
    std::string userId;
    std::string email;
    bool emailVerified = false;
};

}  // namespace kavo
