#pragma once

#include <cstdint>
#include <string>

namespace devserver {

class Router;
class SqliteDatabase;
class UserStore;
struct RequestContext;

// Account deletion, confirmed with a picture code: one code per user, replaced by every
// new picture, accepted once while it is fresh, compared without regard to case. Deletion
// removes the back-end data and the auth account, and tombstones the account's tokens.
class AccountDeletion {
  public:
    static constexpr int kCodeLength = 6;

    AccountDeletion(SqliteDatabase& db, UserStore& users, int64_t codeLifetimeMillis)
        : db_(db), users_(users), codeLifetimeMillis_(codeLifetimeMillis) {}

    void Register(Router& router);

  private:
    void Picture(RequestContext& ctx);
    void Delete(RequestContext& ctx);

    SqliteDatabase& db_;
    UserStore& users_;
    int64_t codeLifetimeMillis_;
};

}  // namespace devserver
