#include "engine/services/CryptoLibrary.h"

#include <memory>

#include "engine/services/LoadOnce.h"
#include "engine/services/LoadedLibrary.h"

namespace engine {

const CryptoLibrary* CryptoLibrary::Get() {
    return LoadOnce<CryptoLibrary>::Get();
}

const std::string& CryptoLibrary::LoadError() {
    return LoadOnce<CryptoLibrary>::Error();
}

void CryptoLibrary::LoadInBackground() {
    LoadOnce<CryptoLibrary>::LoadInBackground();
}

void CryptoLibrary::FinishBackgroundLoad() {
    // Joined, not only waited for: the thread's own exit runs OpenSSL's per-thread clean-up.
    LoadOnce<CryptoLibrary>::FinishBackgroundLoad();
}

bool CryptoLibrary::Load(std::string& error) {
    // The soname is OpenSSL 3's ABI. The handle is never closed: OpenSSL keeps itself loaded
    // once started, and its state lives as long as the program. Bound own first: its some
    // 3,400 references (OpenSSL binds them all at load) took twice as long to load through
    // the game's seventy libraries, and OpenSSL expects no definition from the program.
    LoadedLibrary library("libcrypto.so.3", "OpenSSL's libcrypto",
                          LoadedLibrary::Binding::OwnFirst);
    library.Find(init_crypto_, "OPENSSL_init_crypto");
    library.Find(cipher_fetch_, "EVP_CIPHER_fetch");
    library.Find(cipher_free_, "EVP_CIPHER_free");
    library.Find(md_fetch_, "EVP_MD_fetch");
    library.Find(md_free_, "EVP_MD_free");
    library.Find(cipher_ctx_new, "EVP_CIPHER_CTX_new");
    library.Find(cipher_ctx_free, "EVP_CIPHER_CTX_free");
    library.Find(encrypt_init, "EVP_EncryptInit_ex2");
    library.Find(encrypt_update, "EVP_EncryptUpdate");
    library.Find(encrypt_final, "EVP_EncryptFinal_ex");
    library.Find(decrypt_init, "EVP_DecryptInit_ex2");
    library.Find(decrypt_update, "EVP_DecryptUpdate");
    library.Find(decrypt_final, "EVP_DecryptFinal_ex");
    library.Find(digest, "EVP_Digest");
    library.Find(rand_bytes, "RAND_bytes");
    library.Find(pem_read_x509, "PEM_read_X509");
    library.Find(x509_free, "X509_free");
    library.Find(x509_store_add_cert, "X509_STORE_add_cert");
    library.Find(err_clear_error, "ERR_clear_error");
    if (!library.Ok()) {
        error = library.Error();
        return false;
    }
    // What the first use would otherwise do itself: read the configuration file and start the
    // providers it names.
    if (init_crypto_(OPENSSL_INIT_LOAD_CONFIG, nullptr) != 1) {
        error = "OpenSSL's libcrypto could not start";
        return false;
    }
    // Fetched once: every cipher or digest started from these skips the providers' look-up.
    // Made after OpenSSL's start, so released at exit before OpenSSL's own clean-up runs.
    static const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
        cipher_fetch_(nullptr, "AES-128-CBC", nullptr), cipher_free_);
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(
        md_fetch_(nullptr, "SHA256", nullptr), md_free_);
    aes128Cbc = cipher.get();
    sha256 = md.get();
    return true;
}

}  // namespace engine
