#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "SignedClient.h"
#include "devserver/DevServer.h"
#include "devserver/DevServerSettings.h"
#include "tests/support/TempFolder.h"

namespace devtest {

using TempDir = testsupport::TempFolder;

// The committed development settings, pointed at a test's own data folder and a free port,
// with a quick password hash and no access log.
devserver::DevServerSettings TestSettings(const std::string& dataDir);

nlohmann::json Json(const Reply& reply);
// A new game play id in the client's format.
std::string NewGamePlayId();
// A unique e-mail address for a test.
std::string NewEmail(const std::string& tag);

// The tokens of a signed-in account.
struct Account {
    std::string email;
    std::string password;
    std::string uid;
    std::string idToken;
    std::string refreshToken;
};

// A devserver running in-process for one test, on its own data folder, and the calls a
// client makes to it.
class TestServer {
  public:
    using Tweak = std::function<void(devserver::DevServerSettings&)>;
    explicit TestServer(const Tweak& tweak = {});
    ~TestServer();

    devserver::DevServer& Server() { return *server_; }
    const std::string& Origin() const { return server_->Origin(); }
    const devserver::DevServerSettings& Settings() const { return settings_; }
    const std::string& DataDir() const { return dir_.Path(); }
    // Stops and starts again on the same data folder (a new port).
    void Restart();

    // The auth service.
    Reply Auth(const std::string& operation, const nlohmann::json& body) const;
    Reply RefreshRequest(const std::string& refreshToken) const;
    Account SignUp(const std::string& email, const std::string& password = "secret-pass") const;
    Account SignIn(const std::string& email, const std::string& password) const;
    // A new account, verified through its outbox link when asked.
    Account NewAccount(const std::string& tag, bool verified = true) const;
    nlohmann::json Outbox() const;
    // Opens the newest outbox link of the address for the request type.
    Reply OpenLatestLink(const std::string& email, const std::string& requestType,
                         const std::string& extra = "") const;

    // The dev controls.
    Reply Dev(const std::string& method, const std::string& path,
              const nlohmann::json& body = nullptr) const;
    void DevOk(const std::string& path, const nlohmann::json& body) const;

    // A signed client for an account (or a guest when `account` is null).
    SignedClient Client(const Account* account = nullptr) const;
    // A credit request body with a score record and an ad record for one game play.
    static std::string CreditBody(const std::string& gamePlayId, int64_t num, int64_t score,
                                  bool withAd = true, const std::string& product = "numbrawl-1");

  private:
    TempDir dir_;
    devserver::DevServerSettings settings_;
    std::unique_ptr<devserver::DevServer> server_;
};

}  // namespace devtest
