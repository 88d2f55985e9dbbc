#include "engine/services/Aes128Cbc.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace engine {
namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

struct CipherDeleter {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};

// Fetching the algorithm once saves the provider look-up that every EVP_aes_128_cbc()
// initialisation would otherwise repeat.
const EVP_CIPHER* Algorithm() {
    static const std::unique_ptr<EVP_CIPHER, CipherDeleter> cipher(
        EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr));
    if (!cipher)
        throw std::runtime_error("AES-128-CBC is not available in this OpenSSL");
    return cipher.get();
}

CipherContext NewContext() {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        throw std::bad_alloc();
    return ctx;
}

int ToInt(size_t size) {
    if (size > static_cast<size_t>(INT32_MAX) - Aes128Cbc::kBlockSize) {
        throw std::length_error("cipher input too large");
    }
    return static_cast<int>(size);
}

}  // namespace

std::vector<uint8_t> Aes128Cbc::Encrypt(const Key& key, const Iv& iv,
                                        std::span<const uint8_t> plain) {
    CipherContext ctx = NewContext();
    if (EVP_EncryptInit_ex2(ctx.get(), Algorithm(), key.data(), iv.data(), nullptr) != 1) {
        throw std::runtime_error("AES-128-CBC encryption could not start");
    }
    std::vector<uint8_t> out(plain.size() + kBlockSize);
    int written = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &written, plain.data(), ToInt(plain.size())) !=
        1) {
        throw std::runtime_error("AES-128-CBC encryption failed");
    }
    int last = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        throw std::runtime_error("AES-128-CBC encryption failed");
    }
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::vector<uint8_t> Aes128Cbc::Encrypt(const Key& key, const Iv& iv, std::string_view plain) {
    return Encrypt(key, iv,
                   std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
}

Result<std::vector<uint8_t>> Aes128Cbc::Decrypt(const Key& key, const Iv& iv,
                                                std::span<const uint8_t> cipher) {
    if (cipher.empty() || cipher.size() % kBlockSize != 0) {
        return Failure{"cipher text of " + std::to_string(cipher.size()) +
                       " bytes is not a whole number of 16-byte blocks"};
    }
    CipherContext ctx = NewContext();
    if (EVP_DecryptInit_ex2(ctx.get(), Algorithm(), key.data(), iv.data(), nullptr) != 1) {
        throw std::runtime_error("AES-128-CBC decryption could not start");
    }
    std::vector<uint8_t> out(cipher.size() + kBlockSize);
    int written = 0;
    if (EVP_DecryptUpdate(ctx.get(), out.data(), &written, cipher.data(), ToInt(cipher.size())) !=
        1) {
        return Failure{"AES-128-CBC decryption failed"};
    }
    int last = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        return Failure{"cipher text padding does not check out (wrong key or damaged text)"};
    }
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace engine
