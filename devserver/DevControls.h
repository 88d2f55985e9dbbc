#pragma once

#include <string>

namespace devserver {

class AuthService;
class DevClock;
class DevState;
class MessageCatalogue;
class PasswordHasher;
class PotKeeper;
class Router;
class SqliteDatabase;
class TransactionStore;
class UserStore;
struct RequestContext;

// The developer's control surface under /dev: loopback callers only, unsigned, never
// called by the client. Sets up users, the system status, the business clock, the pot,
// the rates, the token lifetime, device binding, ledger failures and a claim that stops
// half-way, and shows the outbox.
class DevControls {
  public:
    struct Parts {
        SqliteDatabase& db;
        DevState& state;
        const DevClock& clock;
        PotKeeper& pot;
        AuthService& auth;
        const PasswordHasher& hasher;
        UserStore& users;
        TransactionStore& transactions;
        const MessageCatalogue& messages;
    };

    explicit DevControls(Parts parts) : p_(parts) {}

    void Register(Router& router);

  private:
    void State(RequestContext& ctx);
    void Clock(RequestContext& ctx);
    void System(RequestContext& ctx);
    void EndPot(RequestContext& ctx);
    void Rates(RequestContext& ctx);
    void TokenLifetime(RequestContext& ctx);
    void DeviceBinding(RequestContext& ctx);
    void FailIota(RequestContext& ctx);
    // The next streak claim stops before or after its commit and answers nothing, until the
    // server is killed or the hold runs out.
    void HoldNextClaim(RequestContext& ctx);
    void Users(RequestContext& ctx);
    void Outbox(RequestContext& ctx);
    // The user's current deletion picture code, for the automated test loop.
    void DeletionCode(RequestContext& ctx);
    void Ledger(RequestContext& ctx);
    std::string StateJson(int64_t nowMillis) const;

    Parts p_;
};

}  // namespace devserver
