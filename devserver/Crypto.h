#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// The few cryptographic building blocks the devserver needs, on OpenSSL 3's EVP interface.
// Everything is a pure function of its arguments, safe to call from any thread.
class Crypto {
  public:
    // SHA-256 of the bytes, as 32 raw bytes.
    static std::string Sha256(std::string_view data);
    // SHA-256 of the bytes, as 64 lower-case hexadecimal digits.
    static std::string Sha256Hex(std::string_view data);
    // HMAC-SHA-256 of data under key, as 32 raw bytes.
    static std::string HmacSha256(std::string_view key, std::string_view data);
    // PBKDF2 with HMAC-SHA-256: a slow salted hash of a password, `length` raw bytes.
    static std::string Pbkdf2Sha256(std::string_view password, std::string_view salt,
                                    int iterations, int length);

    // Bytes from the operating system's random source; throws when it fails.
    static std::string RandomBytes(size_t count);
    // `count` characters drawn uniformly from `alphabet` (at most 256 characters).
    static std::string RandomFrom(std::string_view alphabet, size_t count);

    static std::string HexLower(std::string_view bytes);
    static std::string Base64Url(std::string_view bytes);  // no padding
    // Strict unpadded base64url; false for any other character or a bad length.
    static bool FromBase64Url(std::string_view text, std::string& bytes);

    // Compares in time that depends only on the lengths, never on where the texts differ.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace devserver
