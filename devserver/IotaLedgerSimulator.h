#pragma once

#include <cstdint>
#include <string>

namespace devserver {

class DevState;
class SqliteDatabase;
class TransactionStore;
class UserStore;

// Stands in for the IOTA network: an IOTA payout waits for its ledger time, then gets a
// 64-hex message id and an explorer link and is done — or, when the dev controls asked for
// a failure, is marked failed and its amount goes back to the user. Runs on the ticker,
// off the request threads. Needs the database lock.
class IotaLedgerSimulator {
  public:
    IotaLedgerSimulator(SqliteDatabase& db, UserStore& users, TransactionStore& transactions,
                        DevState& state, std::string explorerBaseUrl)
        : db_(db),
          users_(users),
          transactions_(transactions),
          state_(state),
          explorerBaseUrl_(std::move(explorerBaseUrl)) {}

    // Settles every payout whose ledger time has come; returns how many.
    int ProcessDue(int64_t nowMillis);

  private:
    SqliteDatabase& db_;
    UserStore& users_;
    TransactionStore& transactions_;
    DevState& state_;
    std::string explorerBaseUrl_;
};

}  // namespace devserver
