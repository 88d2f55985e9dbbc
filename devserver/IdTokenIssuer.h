#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace devserver {

// What an ID token says about its user.
struct IdTokenClaims {
    std::string uid;
    std::string email;
    bool emailVerified = false;
    int64_t issuedAt = 0;   // Unix seconds
    int64_t expiresAt = 0;  // Unix seconds
    // The user's token generation when it was issued; a password reset moves the user's
    // generation on, which revokes every older token.
    int64_t generation = 0;
};

// Issues and checks the ID tokens of the devserver's auth service: JWTs signed with
// HMAC-SHA-256 under a key of this installation (kept in its database, never in a file
// or the code). Thread-safe: holds only immutable values.
class IdTokenIssuer {
  public:
    IdTokenIssuer(std::string key, std::string project);

    std::string Issue(const IdTokenClaims& claims) const;

    enum class Verdict { Valid, Malformed, Expired };
    // Valid or Expired only for a token whose signature is ours; `claims` is filled then.
    Verdict Verify(std::string_view token, int64_t nowSeconds, IdTokenClaims& claims) const;

  private:
    std::string key_;
    std::string project_;
};

}  // namespace devserver
