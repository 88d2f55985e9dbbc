/*
 * Fills a buffer with random bytes from OpenSSL, and throws when the library or its generator
 * fails, so that a caller cannot go on with unfilled bytes unawares.
 */
#include "engine/services/SecureRandom.h"

#include <climits>
#include <stdexcept>

#include "engine/services/CryptoLibrary.h"

namespace engine {

void SecureRandom::Fill(std::span<uint8_t> out) {
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    if (crypto == nullptr)
        throw std::runtime_error("the system's random generator is not available: " +
                                 CryptoLibrary::LoadError());
    while (!out.empty()) {
        // The length is passed as an int, so a buffer longer than INT_MAX bytes takes several
        // calls.
        size_t chunk = out.size() > INT_MAX ? INT_MAX : out.size();
        if (crypto->rand_bytes(out.data(), static_cast<int>(chunk)) != 1) {
            throw std::runtime_error("the system's random generator failed");
        }
        out = out.subspan(chunk);
    }
}

}  // namespace engine
