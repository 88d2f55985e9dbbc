#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/services/Result.h"

namespace engine {

// AES with a 128-bit key in CBC mode with PKCS#7 padding, over raw key and IV bytes.
// Every call is independent and keeps no state, so calls may nest or run on any thread.
// Deriving the key and IV from settings is the caller's business.
class Aes128Cbc {
  public:
    static constexpr size_t kKeySize = 16;
    static constexpr size_t kBlockSize = 16;
    using Key = std::array<uint8_t, kKeySize>;
    using Iv = std::array<uint8_t, kBlockSize>;

    // The cipher bytes of `plain`: always a whole number of blocks, at least one (an empty
    // input gives one block of padding).
    static std::vector<uint8_t> Encrypt(const Key& key, const Iv& iv,
                                        std::span<const uint8_t> plain);
    static std::vector<uint8_t> Encrypt(const Key& key, const Iv& iv, std::string_view plain);

    // The plain bytes, or a failure when the input is not a whole, non-empty number of
    // blocks or its padding does not check out.
    static Result<std::vector<uint8_t>> Decrypt(const Key& key, const Iv& iv,
                                                std::span<const uint8_t> cipher);
};

}  // namespace engine
