#pragma once

#include <cstdint>
#include <span>

namespace engine {

// Random bytes from the operating system's cryptographic generator (through OpenSSL), for
// identifiers that must not repeat or be guessed.
class SecureRandom {
  public:
    // Fills `out`; throws std::runtime_error if the generator fails, which never happens on
    // a working system and must not pass unnoticed.
    static void Fill(std::span<uint8_t> out);
};

}  // namespace engine
