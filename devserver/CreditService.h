#pragma once

#include <cstdint>
#include <string>

namespace devserver {

class DevState;
class MessageCatalogue;
class ReferralService;
class Router;
class SqliteDatabase;
class StreakService;
class UserStore;
struct RequestContext;

// Earning and spending tokens, and the event data the client needs for both.
// A credit request is one all-or-nothing transaction: each (user, product, game play,
// event) is credited once, so a resend after a lost answer can never credit twice.
class CreditService {
  public:
    CreditService(SqliteDatabase& db, UserStore& users, StreakService& streaks,
                  ReferralService& referrals, const DevState& state,
                  const MessageCatalogue& messages, int64_t userWasReferred,
                  int64_t userReferredOthers)
        : db_(db),
          users_(users),
          streaks_(streaks),
          referrals_(referrals),
          state_(state),
          messages_(messages),
          userWasReferred_(userWasReferred),
          userReferredOthers_(userReferredOthers) {}

    void Register(Router& router);

    // ^[a-z0-9]{8}(-[a-z0-9]{8}){3}$
    static bool IsGamePlayId(const std::string& id);

  private:
    void Credit(RequestContext& ctx);
    void Spend(RequestContext& ctx);
    void Event(RequestContext& ctx);
    void EventAmounts(RequestContext& ctx);

    SqliteDatabase& db_;
    UserStore& users_;
    StreakService& streaks_;
    ReferralService& referrals_;
    const DevState& state_;
    const MessageCatalogue& messages_;
    int64_t userWasReferred_;
    int64_t userReferredOthers_;
};

}  // namespace devserver
