#pragma once

#include <string>
#include <string_view>

namespace kavo {

// What the sign-in panels do to a typed e-mail or password before they check it.
class SignInInput {
  public:
    // Every space (U+0020) anywhere is removed, then white space at both ends: an address
    // pasted with a stray space still signs in, and a password never carries one by mistake.
    static std::string Clean(std::string_view typed);
};

}  // namespace kavo
