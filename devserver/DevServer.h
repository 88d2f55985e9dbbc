#pragma once

#include <memory>
#include <string>

#include "devserver/DevServerSettings.h"

namespace devserver {

// The whole devserver in one object: the database, the auth service, the back end, the dev
// controls and the HTTP(S) server, wired together. Construction opens (or creates) the
// database, applies the seed and binds the port, and throws std::exception with a message
// when any of that fails; Start() begins serving on threads of its own; Stop() (or the
// destructor) ends them. Tests start one in-process on port 0.
class DevServer {
  public:
    explicit DevServer(DevServerSettings settings);
    DevServer(DevServerSettings settings, const DevServerSettings::EnvLookup& env);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    void Start();
    void Stop();

    int Port() const;
    // Scheme and authority as the client must use them, e.g. "http://127.0.0.1:8787".
    const std::string& Origin() const;
    // The API base for the client's `restDomain`: Origin() + "/v1".
    std::string ApiBase() const { return Origin() + "/v1"; }
    const std::string& DataDir() const;
    // The certificate clients should trust, when serving HTTPS.
    const std::string& CertificateFile() const;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace devserver
