#pragma once

namespace devserver {

class Router;
class SqliteDatabase;
class TransactionStore;
class UserStore;
struct RequestContext;

// The user's own record: login, reading it, the updates of POST /user/me, the list of
// conversions and payouts, and the attestation calls (which always pass on this server).
class UserProfileService {
  public:
    static constexpr int kCurrentPolicyVersion = 1;

    UserProfileService(SqliteDatabase& db, UserStore& users, TransactionStore& transactions)
        : db_(db), users_(users), transactions_(transactions) {}

    void Register(Router& router);

  private:
    void Login(RequestContext& ctx);
    void Me(RequestContext& ctx);
    void Update(RequestContext& ctx);
    void Transactions(RequestContext& ctx);
    void CheatReport(RequestContext& ctx);
    void Nonce(RequestContext& ctx);
    void Integrity(RequestContext& ctx);

    SqliteDatabase& db_;
    UserStore& users_;
    TransactionStore& transactions_;
};

}  // namespace devserver
