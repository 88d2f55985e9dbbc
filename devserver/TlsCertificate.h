#pragma once

#include <string>

namespace devserver {

// A self-signed TLS certificate for serving HTTPS on this machine (and for tests that
// check HTTPS end to end): an EC P-256 key and a certificate for "localhost" and
// 127.0.0.1, valid for a year.
class TlsCertificate {
  public:
    // Writes the certificate and the private key (readable by the owner only) as PEM files,
    // unless both exist already. Throws std::runtime_error on failure.
    static void EnsureSelfSigned(const std::string& certPath, const std::string& keyPath);
};

}  // namespace devserver
