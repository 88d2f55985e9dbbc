#include "engine/services/SecureRandom.h"

#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

namespace engine {

void SecureRandom::Fill(std::span<uint8_t> out) {
    while (!out.empty()) {
        size_t chunk = out.size() > INT_MAX ? INT_MAX : out.size();
        if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1) {
            throw std::runtime_error("the system's random generator failed");
        }
        out = out.subspan(chunk);
    }
}

}  // namespace engine
