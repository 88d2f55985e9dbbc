#pragma once

#include <cstdint>

namespace devserver {

class ConversionService;
class RateTable;
class SqliteDatabase;
class UserStore;

// The current pot and its roll-over. At a pot's end E every user's tokens are converted at
// E's rates into their default currency (records dated E, automatic kind), the tokens go
// to zero, and the next pot opens at E. A pot never ends in the 90 seconds before a UTC
// midnight, because the client recognises the automatic conversion only on the day it ran.
// Every call needs the database lock.
class PotKeeper {
  public:
    PotKeeper(SqliteDatabase& db, UserStore& users, ConversionService& conversions,
              const RateTable& rates, int64_t periodMillis, int64_t nowMillis);

    int64_t StartMillis() const { return startMillis_; }
    int64_t EndMillis() const { return endMillis_; }

    // Rolls over when the pot has ended (checked at the start of every request and by the
    // ticker). A clock set back before the pot's start opens a fresh pot at once.
    void RollOverIfDue(int64_t nowMillis);
    // Ends the pot now and rolls over (a dev control).
    void EndNow(int64_t nowMillis);

    // The end of a pot that starts at `start`.
    int64_t EndFor(int64_t startMillis) const;

  private:
    void Save(int64_t startMillis, int64_t endMillis);

    SqliteDatabase& db_;
    UserStore& users_;
    ConversionService& conversions_;
    const RateTable& rates_;
    int64_t periodMillis_;
    int64_t startMillis_ = 0;
    int64_t endMillis_ = 0;
};

}  // namespace devserver
