#pragma once

#include <cstdint>
#include <string>

namespace devserver {

class MessageCatalogue;
class Router;
class SqliteDatabase;
class TransactionStore;
class UserStore;
struct RequestContext;

// Withdrawals of cash (recorded at once, with a notice in the dev outbox) and of IOTA
// (handed to the simulated ledger), and the currency list with their minimums.
class PayoutService {
  public:
    struct Limits {
        int64_t usdMinimum = 10;
        int64_t iotaMinimum = 106500;
        int ledgerDelayMillis = 2000;
    };

    PayoutService(SqliteDatabase& db, UserStore& users, TransactionStore& transactions,
                  const MessageCatalogue& messages, Limits limits)
        : db_(db),
          users_(users),
          transactions_(transactions),
          messages_(messages),
          limits_(limits) {}

    void Register(Router& router);

    // 60 to 100 characters of [A-Za-z0-9].
    static bool IsIotaAddress(const std::string& address);

  private:
    void Payout(RequestContext& ctx);
    void Currencies(RequestContext& ctx);

    SqliteDatabase& db_;
    UserStore& users_;
    TransactionStore& transactions_;
    const MessageCatalogue& messages_;
    Limits limits_;
};

}  // namespace devserver
