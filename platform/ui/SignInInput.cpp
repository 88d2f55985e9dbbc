/*
 * Cleans typed text in two passes: spaces go everywhere, other white space only at the ends.
 */
#include "platform/ui/SignInInput.h"

namespace kavo {

std::string SignInInput::Clean(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (char c : typed)
        if (c != ' ')
            out.push_back(c);
    constexpr std::string_view kWhiteSpace = "\t\n\v\f\r";
    // For example, " a\t b\n" is "a\tb\n" by now and ends as "a\tb".
    const size_t first = out.find_first_not_of(kWhiteSpace);
    // Empty or all-blank input ends here.
    if (first == std::string::npos)
        return {};
    const size_t last = out.find_last_not_of(kWhiteSpace);
    return out.substr(first, last - first + 1);
}

}  // namespace kavo
