/*
 * Keeps one pot, a time span from start to end, and moves to the next when it is over. The bounds
 * live both in the members and in the single database row with id 1, which lets a pot survive a
 * restart. RollOverIfDue converts the holders' tokens and stores the new bounds in one
 * transaction, and EndNow reaches the same path by moving the end.
 */
#include "devserver/PotKeeper.h"

#include <algorithm>
#include <vector>

#include "devserver/ConversionService.h"
#include "devserver/IsoTime.h"
#include "devserver/RateTable.h"
#include "devserver/SqliteDatabase.h"
#include "devserver/SqliteTransaction.h"
#include "devserver/UserStore.h"

namespace devserver {

namespace {

constexpr int64_t kQuietBeforeMidnightMillis = 90'000;

}  // namespace

PotKeeper::PotKeeper(SqliteDatabase& db, UserStore& users, ConversionService& conversions,
                     const RateTable& rates, int64_t periodMillis, int64_t nowMillis)
    : db_(db),
      users_(users),
      conversions_(conversions),
      rates_(rates),
      periodMillis_(periodMillis) {
    auto q = db_.Prepare("SELECT start_ms, end_ms FROM pot WHERE id = 1");
    if (q.Step()) {
        startMillis_ = q.Int(0);
        endMillis_ = q.Int(1);
    } else {
        // A first pot starts on a whole second: 12,345 ms becomes 12,000.
        startMillis_ = nowMillis - nowMillis % 1000;
        endMillis_ = EndFor(startMillis_);
        Save(startMillis_, endMillis_);
    }
}

int64_t PotKeeper::EndFor(int64_t startMillis) const {
    int64_t end = startMillis + periodMillis_;
    const int64_t intoDay = end - IsoTime::UtcDay(end) * IsoTime::kMillisPerDay;
    // An end at 23:59:00 is 86,340,000 ms into the day, above the limit of 86,310,000, so 60,000
    // ms are added to reach midnight. An end at exactly 23:58:30 stays.
    if (intoDay > IsoTime::kMillisPerDay - kQuietBeforeMidnightMillis) {
        end += IsoTime::kMillisPerDay - intoDay;  // to the midnight itself
    }
    return end;
}

void PotKeeper::Save(int64_t startMillis, int64_t endMillis) {
    db_.Prepare(
           "INSERT INTO pot (id, start_ms, end_ms) VALUES (1, ?1, ?2) "
           "ON CONFLICT(id) DO UPDATE SET start_ms = ?1, end_ms = ?2")
        .BindAll(startMillis, endMillis)
        .Run();
}

void PotKeeper::RollOverIfDue(int64_t nowMillis) {
    // The start belongs to the pot and the end does not, so a call at exactly endMillis_ rolls
    // over.
    if (nowMillis >= startMillis_ && nowMillis < endMillis_) {
        return;
    }
    SqliteTransaction tx(db_);
    // With the clock behind the pot's start, only the bounds are replaced; no tokens are
    // converted.
    if (nowMillis < startMillis_) {
        const int64_t start = nowMillis - nowMillis % 1000;
        Save(start, EndFor(start));
        tx.Commit();
        startMillis_ = start;
        endMillis_ = EndFor(start);
        return;
    }
    const int64_t end = endMillis_;
    // Rates and records use the pot's end rather than the current time, so a late roll-over gives
    // the same conversion as a punctual one.
    const RateTable::Rates rates = rates_.At(end);
    std::vector<int64_t> holders;
    {
        // The ids are collected first so that this query is finished before the conversions start
        // changing users.
        auto q = db_.Prepare("SELECT user_id FROM users WHERE current_credit > 0 ORDER BY user_id");
        while (q.Step()) {
            holders.push_back(q.Int(0));
        }
    }
    for (int64_t userId : holders) {
        auto user = users_.FindById(userId);
        if (!user) {
            continue;
        }
        // Tokens worth less than one unit of the user's currency stay for the next pot.
        conversions_.Convert(*user, user->currentCredit, user->defaultCurrency == 2 ? 2 : 1, rates,
                             2, end);
    }
    // Pots that ended while nobody asked (the server was down, or the clock jumped) had no
    // tokens to convert: step straight to the pot that holds now.
    int64_t start = end;
    // Leaves start <= nowMillis < next. Ending at 100,000 with a period of 60,000 and now at
    // 250,000, it steps through 160,000 and stores the pot 220,000 to 280,000. The loop needs a
    // positive period to advance.
    int64_t next = EndFor(start);
    while (next <= nowMillis) {
        start = next;
        next = EndFor(start);
    }
    Save(start, next);
    tx.Commit();
    // Set only after the commit, so an exception before it leaves the bounds as they were on
    // entry.
    startMillis_ = start;
    endMillis_ = next;
}

void PotKeeper::EndNow(int64_t nowMillis) {
    endMillis_ = nowMillis;
    // Keeps the pot at least 1 ms long. With start at 5,000 and now at 4,000 the end becomes
    // 5,001, and passing the larger time on avoids the branch for a clock set back.
    if (endMillis_ <= startMillis_) {
        endMillis_ = startMillis_ + 1;
    }
    RollOverIfDue(std::max(nowMillis, endMillis_));
}

}  // namespace devserver
