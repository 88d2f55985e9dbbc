#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/AsciiText.h"

namespace kavo {

// The longest event name the general analytics service is sent.
inline constexpr std::size_t kMaxEventNameLength = 40;

// The first `maxChars` characters of `text` (UTF-8 aware: a character is never split).
std::string CutName(std::string_view text, std::size_t maxChars = kMaxEventNameLength);
// Names are lower-cased with the engine's ASCII rule.
using engine::ToLowerAscii;

}  // namespace kavo
