/*
 * Wraps OpenSSL's digest, HMAC, key-derivation and random calls so that they take and return byte
 * strings, and does the hexadecimal and base64url conversions by hand. Raw results can contain
 * zero bytes, so callers must go by their size and not treat them as C strings. A failure inside
 * OpenSSL is thrown as runtime_error, while base64url text that cannot be decoded is an ordinary
 * false.
 */
#include "devserver/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace devserver {

namespace {

constexpr char kBase64UrlAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// The inverse of kBase64UrlAlphabet, so the two must change together. Any other character gives
// -1, '=' padding included, which makes FromBase64Url refuse it.
int Base64UrlValue(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '-')
        return 62;
    if (c == '_')
        return 63;
    return -1;
}

}  // namespace

std::string Crypto::Sha256(std::string_view data) {
    std::string out(32, '\0');
    unsigned int length = 0;
    // length comes back as the number of bytes written; with anything but 32, part of the buffer
    // would still be zero filler or missing.
    if (EVP_Digest(data.data(), data.size(), reinterpret_cast<unsigned char*>(out.data()), &length,
                   EVP_sha256(), nullptr) != 1 ||
        length != 32) {
        throw std::runtime_error("SHA-256 failed");
    }
    return out;
}

std::string Crypto::Sha256Hex(std::string_view data) {
    return HexLower(Sha256(data));
}

std::string Crypto::HmacSha256(std::string_view key, std::string_view data) {
    std::string out(32, '\0');
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), Bytes(data), data.size(),
             reinterpret_cast<unsigned char*>(out.data()), &length) == nullptr ||
        length != 32) {
        throw std::runtime_error("HMAC-SHA-256 failed");
    }
    return out;
}

std::string Crypto::Pbkdf2Sha256(std::string_view password, std::string_view salt, int iterations,
                                 int length) {
    std::string out(static_cast<size_t>(length), '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), Bytes(salt),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), length,
                          reinterpret_cast<unsigned char*>(out.data())) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return out;
}

std::string Crypto::RandomBytes(size_t count) {
    std::string out(count, '\0');
    // A count of 0 returns an empty string without asking OpenSSL. count is passed on as an int
    // and must fit one.
    if (count > 0 &&
        RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the random source failed");
    }
    return out;
}

std::string Crypto::RandomFrom(std::string_view alphabet, size_t count) {
    // An empty alphabet would divide by zero below, and one random byte cannot choose among more
    // than 256 characters.
    if (alphabet.empty() || alphabet.size() > 256) {
        throw std::invalid_argument("alphabet size");
    }
    // Rejection sampling keeps every character equally likely.
    const unsigned limit = 256u - (256u % static_cast<unsigned>(alphabet.size()));
    std::string out;
    out.reserve(count);
    while (out.size() < count) {
        // For every allowed alphabet size more than half of the byte values are usable, so this
        // pool usually suffices; if not, the loop draws another.
        std::string pool = RandomBytes(count * 2);
        for (char c : pool) {
            unsigned v = static_cast<unsigned char>(c);
            // With 62 characters limit is 248, or 4 times 62. Bytes 248 to 255 are dropped, since
            // they would favour the first 8 characters.
            if (v < limit && out.size() < count) {
                out.push_back(alphabet[v % alphabet.size()]);
            }
        }
    }
    return out;
}

std::string Crypto::HexLower(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // char may be signed; without the cast a byte such as 0xAF would give an index far outside
        // kDigits.
        unsigned v = static_cast<unsigned char>(c);
        out.push_back(kDigits[v >> 4]);
        out.push_back(kDigits[v & 15]);
    }
    return out;
}

std::string Crypto::Base64Url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kBase64UrlAlphabet[(v >> 18) & 63]);
        out.push_back(kBase64UrlAlphabet[(v >> 12) & 63]);
        out.push_back(kBase64UrlAlphabet[(v >> 6) & 63]);
        out.push_back(kBase64UrlAlphabet[v & 63]);
    }
    size_t rest = bytes.size() - i;
    // One left-over byte gives two characters: 'A' (0x41) splits into 16 and 16, so "QQ".
    if (rest == 1) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out.push_back(kBase64UrlAlphabet[(v >> 18) & 63]);
        out.push_back(kBase64UrlAlphabet[(v >> 12) & 63]);
    } else if (rest == 2) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out.push_back(kBase64UrlAlphabet[(v >> 18) & 63]);
        out.push_back(kBase64UrlAlphabet[(v >> 12) & 63]);
        out.push_back(kBase64UrlAlphabet[(v >> 6) & 63]);
    }
    return out;
}

// Fills bytes while reading, so after false it may hold a partial result. "QQ" leaves four zero
// bits and gives "A"; "QR" leaves 0001 and is refused.
bool Crypto::FromBase64Url(std::string_view text, std::string& bytes) {
    // A single left-over character carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) {
        return false;
    }
    bytes.clear();
    bytes.reserve(text.size() * 3 / 4);
    unsigned accumulator = 0;
    int bits = 0;
    for (char c : text) {
        int v = Base64UrlValue(c);
        if (v < 0) {
            return false;
        }
        accumulator = (accumulator << 6) | static_cast<unsigned>(v);
        bits += 6;
        // Fewer than 8 bits stay pending after each step, so the high bits that later shifts push
        // out of accumulator have already been used.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((accumulator >> bits) & 0xFF));
        }
    }
    // Leftover bits must be zero, so that every text has exactly one decoding.
    return (accumulator & ((1u << bits) - 1)) == 0;
}

bool Crypto::ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace devserver
