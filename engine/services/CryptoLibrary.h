#pragma once

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <string>

namespace engine {

template <class Library>
class LoadOnce;

// OpenSSL's libcrypto, opened the first time a cipher, digest or random byte is asked for
// rather than linked. Linked, it made every start bind its thousands of symbols before the
// first line of the program ran; its own set-up (the configuration file, the providers, the
// algorithm look-ups) came on top at the first use, while the first scene was being built.
// The functions below are libcrypto's own, looked up once, with the header's signatures.
class CryptoLibrary {
  public:
    // The loaded library with OpenSSL started and its algorithms fetched, or null (see
    // LoadError) when it could not be loaded. Any thread; the first caller loads it and any
    // other waits. The library stays loaded for the program's life.
    static const CryptoLibrary* Get();
    // Why Get returned null; names the library.
    static const std::string& LoadError();
    // Starts loading, OpenSSL's set-up included, on a thread of its own: a first use then
    // waits only for what is left. Does nothing once a load has started or finished, or when
    // no thread can be started (the first use loads it then).
    static void LoadInBackground();
    // Waits until the thread that LoadInBackground started has ended; returns at once when
    // there is none. A program calls it before it ends: OpenSSL's exit clean-up races a
    // thread still inside OpenSSL's set-up.
    static void FinishBackgroundLoad();

    // AES-128-CBC and SHA-256, fetched once from the default providers; null when this
    // OpenSSL offers none (a configuration that leaves them out). Owned by the library.
    const EVP_CIPHER* aes128Cbc = nullptr;
    const EVP_MD* sha256 = nullptr;

    decltype(&EVP_CIPHER_CTX_new) cipher_ctx_new = nullptr;
    decltype(&EVP_CIPHER_CTX_free) cipher_ctx_free = nullptr;
    decltype(&EVP_EncryptInit_ex2) encrypt_init = nullptr;
    decltype(&EVP_EncryptUpdate) encrypt_update = nullptr;
    decltype(&EVP_EncryptFinal_ex) encrypt_final = nullptr;
    decltype(&EVP_DecryptInit_ex2) decrypt_init = nullptr;
    decltype(&EVP_DecryptUpdate) decrypt_update = nullptr;
    decltype(&EVP_DecryptFinal_ex) decrypt_final = nullptr;
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&RAND_bytes) rand_bytes = nullptr;
    decltype(&PEM_read_X509) pem_read_x509 = nullptr;
    decltype(&X509_free) x509_free = nullptr;
    decltype(&X509_STORE_add_cert) x509_store_add_cert = nullptr;
    decltype(&ERR_clear_error) err_clear_error = nullptr;

  private:
    friend class LoadOnce<CryptoLibrary>;
    decltype(&OPENSSL_init_crypto) init_crypto_ = nullptr;
    decltype(&EVP_CIPHER_fetch) cipher_fetch_ = nullptr;
    decltype(&EVP_CIPHER_free) cipher_free_ = nullptr;
    decltype(&EVP_MD_fetch) md_fetch_ = nullptr;
    decltype(&EVP_MD_free) md_free_ = nullptr;
    bool Load(std::string& error);
};

}  // namespace engine
