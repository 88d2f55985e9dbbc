#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace devserver {

class ProductCatalogue;
class Router;
class SqliteDatabase;
class UserStore;
struct RequestContext;

// Play streaks per user and product. A play day is a UTC day (business time) with at least
// one score credit; its first credit extends the streak (or starts a new one) and adds that
// day's reward to the pending reward, which a claim turns into tokens. A claim may carry a
// claim ID (the game play ID's form): the client sends a claim that got no answer again with
// the same ID, and a repeat is answered 409 "already_claimed" without claiming whatever became
// pending since.
// Every call needs the database lock.
class StreakService {
  public:
    // How many upcoming rewards each streak record lists (the client reads that many).
    static constexpr int kUpcomingRewards = 14;

    StreakService(SqliteDatabase& db, UserStore& users, const ProductCatalogue& products,
                  std::vector<int> rewards, std::string iconBaseUrl)
        : db_(db),
          users_(users),
          products_(products),
          rewards_(std::move(rewards)),
          iconBaseUrl_(std::move(iconBaseUrl)) {}

    void Register(Router& router);

    // Where a claim may be stopped half-way (the dev controls' hold); `committed` tells
    // whether its transaction has been committed. Called with the database lock held.
    using ClaimStop = std::function<void(bool committed)>;
    void SetClaimStop(ClaimStop stop) { claimStop_ = std::move(stop); }

    // Marks today as a play day of the product, inside the caller's transaction.
    void MarkPlayDay(int64_t userId, int64_t productId, int64_t nowMillis);
    // The reward of streak day `day` (1-based); the last one repeats.
    int RewardForDay(int64_t day) const;

  private:
    void List(RequestContext& ctx);
    void Claim(RequestContext& ctx);
    // The claim IDs already claimed; made on first use.
    void EnsureClaimTable();

    SqliteDatabase& db_;
    UserStore& users_;
    const ProductCatalogue& products_;
    std::vector<int> rewards_;
    std::string iconBaseUrl_;
    bool claimTableReady_ = false;
    ClaimStop claimStop_;
};

}  // namespace devserver
