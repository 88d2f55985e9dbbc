#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The devserver program as a child process of the test, on a data folder of its own. It can be
// killed with SIGKILL at any moment and started again on the same data and port, as a back end
// that crashes and comes back. Its access log goes to a file in the data folder.
class DevServerProcess {
  public:
    explicit DevServerProcess(std::string dataDir);
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    // Starts the program (on the port it had before, if any) and waits until it serves;
    // false when it did not come up.
    bool Start();
    // Ends it at once (SIGKILL), whatever it was doing.
    void Kill();
    bool Running() const { return pid_ > 0; }

    int Port() const { return port_; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string ApiBase() const { return Origin() + "/v1"; }
    const std::string& DataDir() const { return dataDir_; }
    // A POST of a JSON body to the program (its dev controls); the reply's status, 0 when none.
    int PostJson(const std::string& path, const std::string& body) const;
    // The body of a GET of `path` (an outbox, an action link); "" when it got no 200.
    std::string GetText(const std::string& pathAndQuery) const;
    // The picture code a user was last shown for deleting the account; "" when none.
    std::string DeletionCode(const std::string& email) const;
    // The access log's lines so far: one JSON object per request.
    std::vector<std::string> AccessLog() const;
    // How many requests of `method` to `path` the log shows with `status`.
    int CountRequests(const std::string& method, const std::string& path, int status) const;

    // What the devserver's database holds.
    struct Credit {
        std::string eventName;
        int64_t amount = 0;
    };
    // The credits of a game play, by event.
    std::vector<Credit> CreditsOfGamePlay(const std::string& gamePlayId) const;
    // The token balance of an account; -1 when there is none.
    int64_t CurrentCredit(const std::string& email) const;
    // The claim IDs of the streak rewards credited to an account, oldest first.
    std::vector<std::string> StreakClaimIds(const std::string& email) const;
    // The game plays credited to an account, oldest first.
    std::vector<std::string> CreditedGamePlays(const std::string& email) const;
    // An account's money as the database holds it; user -1 when there is none.
    struct Money {
        int64_t userId = -1;
        int64_t tokens = 0;
        int64_t iota = 0;
        int64_t cashMicros = 0;  // cash in millionths of a dollar
        std::string iotaAddress;
    };
    Money MoneyOf(const std::string& email) const;
    // One conversion or payout of an account, newest first.
    struct Transaction {
        std::string publicId;
        std::string type;  // "payout" or "credit_conversion"
        int currencyType = 0;
        int64_t credits = 0;
        int64_t iotaValue = 0;
        int64_t cashValueMicros = 0;
        int64_t iotaAmount = 0;
        int64_t cashAmount = 0;
        int status = 0;
        std::string iotaMessageId;
        int conversionType = 0;
        int64_t createdMillis = 0;
    };
    std::vector<Transaction> TransactionsOf(const std::string& email) const;

    // Opens the newest verification link mailed to the address, as its owner does; false
    // when there is none or the devserver refused it.
    bool OpenVerificationLink(const std::string& email) const;

  private:
    std::string dataDir_;
    std::string portFile_;
    std::string accessLog_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
