#pragma once

namespace kavo {

// The user kind. A signed-in user is either of the two member kinds.
enum class UserType {
    Unknown = 0,           // not yet settled at start-up
    Guest = 1,             // signed out; plays without an account
    UnVerifiedMember = 2,  // signed in, e-mail not verified
    VerifiedMember = 3,    // signed in, e-mail verified
};

}  // namespace kavo
