#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavo {

// The longest event name the general analytics service is sent.
inline constexpr std::size_t kMaxEventNameLength = 40;

// The first `maxChars` characters of `text` (UTF-8 aware: a character is never split).
std::string CutName(std::string_view text, std::size_t maxChars = kMaxEventNameLength);
// `text` with A-Z turned to a-z; other bytes unchanged.
std::string ToLowerAscii(std::string_view text);

}  // namespace kavo
