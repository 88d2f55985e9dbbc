#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Conversions between UTF-8 texts and the byte forms the storage cipher uses.
// Stateless.
class TextEncoding {
  public:
    // The UTF-16 code units of `text`, or nothing when it is not valid UTF-8.
    static std::optional<std::u16string> ToUtf16(std::string_view text);

    // Bytes read as text: UTF-8, unless a leading byte-order mark selects UTF-16 or UTF-32
    // (either byte order); the mark is dropped. Malformed sequences become U+FFFD, so the
    // result is always valid UTF-8.
    static std::string DecodeBytes(std::span<const uint8_t> bytes);
};

}  // namespace engine
