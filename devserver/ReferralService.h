#pragma once

#include <cstdint>
#include <string>

namespace devserver {

class Router;
class SqliteDatabase;
class UserStore;
struct RequestContext;
struct UserRow;

// Friend referrals. A user may enter one other user's code; once the referred user is
// verified and has earned a first credit, both get their reward tokens.
// Every call needs the database lock.
class ReferralService {
  public:
    ReferralService(SqliteDatabase& db, UserStore& users, int64_t userWasReferred,
                    int64_t userReferredOthers)
        : db_(db),
          users_(users),
          userWasReferred_(userWasReferred),
          userReferredOthers_(userReferredOthers) {}

    void Register(Router& router);

    // Completes the user's referral when its conditions now hold; saves what changes
    // (`user` included). Inside the caller's transaction.
    void CheckCompletion(UserRow& user);

    // The code as stored: hyphens removed, lower case.
    static std::string Normalise(const std::string& code);

  private:
    void Claim(RequestContext& ctx);

    SqliteDatabase& db_;
    UserStore& users_;
    int64_t userWasReferred_;
    int64_t userReferredOthers_;
};

}  // namespace devserver
