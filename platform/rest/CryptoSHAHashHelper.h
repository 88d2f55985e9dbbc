#pragma once

#include <string>
#include <string_view>

namespace kavo {

// The request digest's hash.
class CryptoSHAHashHelper {
  public:
    // SHA-256 of the text's UTF-8 bytes as 64 lower-case hexadecimal digits.
    static std::string getHashSha256(std::string_view text);
};

}  // namespace kavo
