/*
 * Hashes a text by passing it unchanged to the engine's SHA-256.
 */
#include "platform/rest/CryptoSHAHashHelper.h"

#include "engine/services/Sha256.h"

namespace kavo {

std::string CryptoSHAHashHelper::getHashSha256(std::string_view text) {
    return engine::Sha256::Hex(text);
}

}  // namespace kavo
