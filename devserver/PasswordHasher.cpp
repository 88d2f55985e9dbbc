/*
 * Creates and checks self-describing password hashes. Hash writes the algorithm, iteration count,
 * salt and derived key into one text; Verify splits that text, derives a key again with the stored
 * count and salt, and compares the two. Verify is static because it needs nothing from the
 * instance's own setting.
 */
#include "devserver/PasswordHasher.h"

#include <vector>

#include "devserver/Crypto.h"

namespace devserver {

namespace {

constexpr int kHashBytes = 32;

}  // namespace

std::string PasswordHasher::Hash(std::string_view password) const {
    std::string salt = Crypto::RandomBytes(16);
    std::string hash = Crypto::Pbkdf2Sha256(password, salt, iterations_, kHashBytes);
    return "pbkdf2-sha256$" + std::to_string(iterations_) + "$" + Crypto::Base64Url(salt) + "$" +
           Crypto::Base64Url(hash);
}

bool PasswordHasher::Verify(std::string_view password, const std::string& stored) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t sep = stored.find('$', start);
        // For the last part sep is npos, and the huge count that results makes substr take the
        // rest of the text.
        parts.push_back(stored.substr(start, sep - start));
        if (sep == std::string::npos)
            break;
        start = sep + 1;
    }
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") {
        return false;
    }
    int iterations = 0;
    try {
        iterations = std::stoi(parts[1]);
    } catch (...) {
        return false;
    }
    std::string salt, hash;
    // The upper bound limits how long one check can run on a damaged count. The length check keeps
    // the stored hash comparable with the 32 bytes derived next.
    if (iterations < 1 || iterations > 10'000'000 || !Crypto::FromBase64Url(parts[2], salt) ||
        !Crypto::FromBase64Url(parts[3], hash) || hash.size() != kHashBytes) {
        return false;
    }
    return Crypto::ConstantTimeEquals(Crypto::Pbkdf2Sha256(password, salt, iterations, kHashBytes),
                                      hash);
}

}  // namespace devserver
