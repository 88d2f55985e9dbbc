#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "devserver/DevServer.h"
#include "devserver/DevServerSettings.h"
#include "tests/support/TempFolder.h"

namespace kavo::testing {

using TempFolder = testsupport::TempFolder;

// The devserver, in-process on a free loopback port and its own data folder, for one test;
// and the calls a test makes to it directly (accounts, the outbox, the dev controls).
class LocalDevServer {
  public:
    LocalDevServer();
    ~LocalDevServer();

    const std::string& Origin() const { return server_->Origin(); }
    std::string ApiBase() const { return server_->ApiBase(); }
    const devserver::DevServerSettings& Settings() const { return settings_; }

    struct Reply {
        int status = 0;
        std::string body;
    };
    Reply Post(const std::string& target, const std::string& body,
               const std::string& contentType = "application/json") const;
    Reply Get(const std::string& target) const;

    // An account made on the auth service; its uid.
    std::string CreateAccount(const std::string& email, const std::string& password,
                              bool verified) const;
    // Opens the newest verification link of the address.
    void VerifyAddress(const std::string& email) const;
    // The outbox mails of an address and request type ("VERIFY_EMAIL", "PASSWORD_RESET").
    int MailCount(const std::string& email, const std::string& requestType) const;
    // The lifetime of the ID tokens issued from now on.
    void SetTokenLifetime(int seconds) const;

    // A unique address for a test.
    static std::string NewEmail(const std::string& tag);

  private:
    TempFolder folder_;
    devserver::DevServerSettings settings_;
    std::unique_ptr<devserver::DevServer> server_;
};

}  // namespace kavo::testing
