#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// SHA-256 digests. Stateless; safe on any thread.
class Sha256 {
  public:
    using Digest = std::array<uint8_t, 32>;

    static Digest Compute(std::span<const uint8_t> data);
    static Digest Compute(std::string_view data);
    // The digest of the bytes of `data` as 64 lower-case hexadecimal digits.
    static std::string Hex(std::string_view data);
    // Any bytes as lower-case hexadecimal, two digits a byte.
    static std::string ToHex(std::span<const uint8_t> bytes);
};

}  // namespace engine
