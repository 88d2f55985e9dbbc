#include "engine/services/Sha256.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace engine {
namespace {

struct MdDeleter {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};

const EVP_MD* Algorithm() {
    static const std::unique_ptr<EVP_MD, MdDeleter> md(EVP_MD_fetch(nullptr, "SHA256", nullptr));
    if (!md)
        throw std::runtime_error("SHA-256 is not available in this OpenSSL");
    return md.get();
}

}  // namespace

Sha256::Digest Sha256::Compute(std::span<const uint8_t> data) {
    Digest digest{};
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, Algorithm(), nullptr) != 1 ||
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
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return out;
}

}  // namespace engine
