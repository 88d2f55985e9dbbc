#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Result.h"

namespace engine {

// Strict base64: the standard alphabet ("+" and "/"), "=" padding to a multiple of four
// characters, no line breaks or other white space, and unused bits of the last character
// zero. Decoding refuses anything else, so every accepted text has exactly one meaning.
class Base64 {
  public:
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view bytes);
    static Result<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
