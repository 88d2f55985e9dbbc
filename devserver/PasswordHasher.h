#pragma once

#include <string>
#include <string_view>

namespace devserver {

// Salted slow password hashes (PBKDF2-HMAC-SHA-256, a fresh 16-byte salt per hash), stored
// as "pbkdf2-sha256$<iterations>$<salt>$<hash>". The iteration count of each hash is kept
// in it, so raising the setting never locks out older passwords. Thread-safe.
class PasswordHasher {
  public:
    explicit PasswordHasher(int iterations) : iterations_(iterations) {}

    std::string Hash(std::string_view password) const;
    // Constant-time check; false for a stored text that is not in the form above.
    static bool Verify(std::string_view password, const std::string& stored);

  private:
    int iterations_;
};

}  // namespace devserver
