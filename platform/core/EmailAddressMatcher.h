#pragma once

#include <string_view>

namespace kavo {

// Decides whether a text is an e-mail address the platform accepts, ignoring letter case:
//   - it does not start with ".";
//   - the local part is a double-quoted string (any character but a double quote, a carriage
//     return or a backslash, or a backslash followed by one of those three), or a non-empty run
//     of letters, digits, ! # $ % & ' * + / = ? ^ _ ` { | } ~ - and single dots that does not
//     end with a dot;
//   - then "@" and a domain: a letter or digit, word characters, dots or hyphens, a letter or
//     digit, ".", a letter, letters or dots, and a final letter.
// The whole text must match. The matcher is hand-written and runs in time linear in the
// length of its input with no recursion, so hostile or very long input cannot exhaust the
// stack or hang the caller. Text that is not valid UTF-8 never matches. Stateless.
class EmailAddressMatcher {
  public:
    static bool Matches(std::string_view text);
};

}  // namespace kavo
