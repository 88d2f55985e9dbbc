/*
 * Encrypts and decrypts whole buffers with AES-128-CBC through the libcrypto functions that
 * CryptoLibrary looks up at run time. Each call gets the library, makes a context of its own and
 * runs init, update and final in that order, with the output of the last two joined in one buffer.
 * A library, cipher or context that cannot be had is thrown as an exception, and so is a failed
 * encryption. Cipher text that does not decrypt comes back as a Failure instead.
 */
#include "engine/services/Aes128Cbc.h"

#include <memory>
#include <stdexcept>

#include "engine/services/CryptoLibrary.h"

namespace engine {
namespace {

// Contexts exist only once the library is loaded.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { CryptoLibrary::Get()->cipher_ctx_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

const CryptoLibrary& Library() {
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    if (crypto == nullptr)
        throw std::runtime_error("AES-128-CBC is not available: " + CryptoLibrary::LoadError());
    return *crypto;
}

// Fetched once, when the library loaded: every initialisation from it skips the provider
// look-up that EVP_aes_128_cbc() would repeat.
const EVP_CIPHER* Algorithm(const CryptoLibrary& crypto) {
    if (crypto.aes128Cbc == nullptr)
        throw std::runtime_error("AES-128-CBC is not available in this OpenSSL");
    return crypto.aes128Cbc;
}

// The returned handle frees the context on each way out of the caller, exceptions and early
// returns included.
CipherContext NewContext(const CryptoLibrary& crypto) {
    CipherContext ctx(crypto.cipher_ctx_new());
    if (!ctx)
        throw std::bad_alloc();
    return ctx;
}

// OpenSSL takes lengths as int. One block is kept free below INT32_MAX so that the output, up to a
// block longer than the input, can be counted in an int too: the largest size accepted is
// 2147483647 - 16 = 2147483631.
int ToInt(size_t size) {
    if (size > static_cast<size_t>(INT32_MAX) - Aes128Cbc::kBlockSize) {
        throw std::length_error("cipher input too large");
    }
    return static_cast<int>(size);
}

}  // namespace

std::vector<uint8_t> Aes128Cbc::Encrypt(const Key& key, const Iv& iv,
                                        std::span<const uint8_t> plain) {
    const CryptoLibrary& crypto = Library();
    CipherContext ctx = NewContext(crypto);
    if (crypto.encrypt_init(ctx.get(), Algorithm(crypto), key.data(), iv.data(), nullptr) != 1) {
        throw std::runtime_error("AES-128-CBC encryption could not start");
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough: 20 plain bytes become 32, and 16
    // become 32 as well.
    std::vector<uint8_t> out(plain.size() + kBlockSize);
    int written = 0;
    if (crypto.encrypt_update(ctx.get(), out.data(), &written, plain.data(), ToInt(plain.size())) !=
        1) {
        throw std::runtime_error("AES-128-CBC encryption failed");
    }
    int last = 0;
    // Update wrote only the full blocks; final pads what is left and must go right behind them.
    // For 20 bytes, written is 16 and last is 16.
    if (crypto.encrypt_final(ctx.get(), out.data() + written, &last) != 1) {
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
    // Checked before the library is fetched, so a bad length is a Failure even where libcrypto
    // cannot be loaded.
    if (cipher.empty() || cipher.size() % kBlockSize != 0) {
        return Failure{"cipher text of " + std::to_string(cipher.size()) +
                       " bytes is not a whole number of 16-byte blocks"};
    }
    const CryptoLibrary& crypto = Library();
    CipherContext ctx = NewContext(crypto);
    if (crypto.decrypt_init(ctx.get(), Algorithm(crypto), key.data(), iv.data(), nullptr) != 1) {
        throw std::runtime_error("AES-128-CBC decryption could not start");
    }
    std::vector<uint8_t> out(cipher.size() + kBlockSize);
    int written = 0;
    if (crypto.decrypt_update(ctx.get(), out.data(), &written, cipher.data(),
                              ToInt(cipher.size())) != 1) {
        return Failure{"AES-128-CBC decryption failed"};
    }
    int last = 0;
    // Update holds back the last block because it carries the padding. For 32 cipher bytes it
    // gives 16, and final checks the padding and adds the remaining 0 to 15.
    if (crypto.decrypt_final(ctx.get(), out.data() + written, &last) != 1) {
        return Failure{"cipher text padding does not check out (wrong key or damaged text)"};
    }
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace engine
