/*
 * Computes SHA-256 digests through OpenSSL functions obtained at run time, and writes bytes as
 * hexadecimal text. Hex and the text overload of Compute both end in the byte overload, so its
 * checks and exceptions apply to them too. ToHex needs no library and takes any number of bytes,
 * none included.
 */
#include "engine/services/Sha256.h"

#include <stdexcept>

#include "engine/services/CryptoLibrary.h"

namespace engine {

Sha256::Digest Sha256::Compute(std::span<const uint8_t> data) {
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    if (crypto == nullptr)
        throw std::runtime_error("SHA-256 is not available: " + CryptoLibrary::LoadError());
    // Fetched once, when the library loaded.
    if (crypto->sha256 == nullptr)
        throw std::runtime_error("SHA-256 is not available in this OpenSSL");
    Digest digest{};
    unsigned int size = 0;
    // Success takes both a return value of 1 and a written size of 32, the length of Digest.
    if (crypto->digest(data.data(), data.size(), digest.data(), &size, crypto->sha256, nullptr) !=
            1 ||
        size != digest.size()) {
        throw std::runtime_error("SHA-256 failed");
    }
    return digest;
}

Sha256::Digest Sha256::Compute(std::string_view data) {
    return Compute(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

std::string Sha256::Hex(std::string_view data) {
    return ToHex(Compute(data));
}

std::string Sha256::ToHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(bytes.size() * 2, '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The high four bits come first: 0xAF gives digits 10 and 15, "af".
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return out;
}

}  // namespace engine
