/*
 * Makes a key pair and a certificate signed with that same key, and writes both as PEM files. The
 * certificate is built up in memory first: names, validity, public key and extensions, then the
 * signature over all of it. Checked failures throw, and the unique_ptr deleters release the
 * OpenSSL objects and files on each way out.
 */
#include "devserver/TlsCertificate.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace devserver {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so these deleters need no check, which
// matters for fclose.
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct ExtensionFree {
    void operator()(X509_EXTENSION* e) const { X509_EXTENSION_free(e); }
};

void Check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("making the TLS certificate failed: ") + what);
}

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext
// stores a copy, so the extension made here is still freed here; -1 appends it.
void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtensionFree> ext(
        X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    Check(ext != nullptr && X509_add_ext(cert, ext.get(), -1) == 1, "extension");
}

}  // namespace

void TlsCertificate::EnsureSelfSigned(const std::string& certPath, const std::string& keyPath) {
    // If just one of the two files is there, both are made anew, as a key and a certificate from
    // different runs would not match.
    if (std::filesystem::exists(certPath) && std::filesystem::exists(keyPath)) {
        return;
    }
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key");
    std::unique_ptr<X509, CertFree> cert(X509_new());
    Check(cert != nullptr, "certificate");
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(std::time(nullptr)));
    // Starting an hour back lets a client whose clock runs slightly behind accept a new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(
        name, "O", MBSTRING_ASC,
        reinterpret_cast<const unsigned char*>("KAVO devserver (development)"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    // Copies the name as it is now, so both entries must have been added before.
    X509_set_issuer_name(cert.get(), name);
    // Clients match the host against these names, so each way of addressing this machine is
    // listed.
    AddExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    // Must come last, since a later change to the certificate would break the signature; X509_sign
    // returns the signature's size, or 0 on failure.
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    const mode_t previous = umask(077);  // the key file is the owner's alone
    std::unique_ptr<std::FILE, FileClose> keyFile(std::fopen(keyPath.c_str(), "wb"));
    // The mask holds for the whole process, so it is put back before the check below can throw.
    umask(previous);
    Check(keyFile != nullptr, "cannot write the key file");
    Check(
        PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "key file");
    std::unique_ptr<std::FILE, FileClose> certFile(std::fopen(certPath.c_str(), "wb"));
    Check(certFile != nullptr, "cannot write the certificate file");
    Check(PEM_write_X509(certFile.get(), cert.get()) == 1, "certificate file");
}

}  // namespace devserver
