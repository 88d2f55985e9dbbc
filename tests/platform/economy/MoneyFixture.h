#pragma once

#include <chrono>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/DateTime.h"
#include "engine/services/MemoryPrefs.h"
#include "engine/services/StorageKeys.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/rest/TransactionData.h"

namespace kavo::testing {

// A balance state on a stopped clock, an account record on memory preferences, and pot times
// the test sets in seconds from now (local time two hours ahead of UTC).
struct MoneyFixture {
    engine::FakeClock clock{engine::UtcTime(std::chrono::seconds(1'767'000'000)),
                            std::chrono::hours(2)};
    engine::MemoryPrefs prefs;
    engine::StorageKeys keys{"money-key-1", "money-key-2"};
    ProtectedPreferences protectedPrefs{prefs, keys};
    UserAccountData user{protectedPrefs};  // outlives the scene, as the app's does
    engine::Engine engine{clock};
    BalanceDataManager& balance = BalanceDataManager::Instance(engine.GetScene());
    engine::DateTime potStart;
    engine::DateTime potEnd;
    bool potTimeError = false;

    MoneyFixture() {
        balance.SetClock(&clock);
        balance.SetUserData(&user);
        balance.SetPotTimes({[this] { return potStart; }, [this] { return potEnd; },
                             [this] { return potTimeError; }});
    }

    engine::DateTime UtcIn(double seconds) const {
        return engine::DateTime(engine::DateTime::FromUtcTime(clock.UtcNow()).Utc() +
                                std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)));
    }
    engine::DateTime LocalIn(double seconds) const {
        return engine::DateTime(UtcIn(seconds).Utc() + std::chrono::hours(2));
    }
    // A pot that started `sinceStart` seconds ago and ends `toEnd` seconds from now.
    void Pot(double sinceStart, double toEnd) {
        potStart = LocalIn(-sinceStart);
        potEnd = LocalIn(toEnd);
    }
    // The account as the back end sends it; the count is recorded as the last pot's while
    // the pot is not calculating.
    void Account(int64_t tokens, double cash = 0.0, int64_t iota = 0,
                 const std::string& address = "") {
        UserData data;
        data.user_id = 7;
        data.current_credit = tokens;
        data.cash_balance = cash;
        data.iota_balance = iota;
        data.iota_address = address;
        data.default_currency = 2;
        user.SetUserData(data);
    }

    // A transaction created `secondsAgo` before now.
    TransactionData Conversion(const std::string& id, double secondsAgo, int conversionType = 1) {
        TransactionData t;
        t.transactionType = "credit_conversion";
        t.creditConversionID = id;
        t.conversionType = conversionType;
        t.currencyType = 2;
        t.transactionUTCTime = UtcIn(-secondsAgo);
        t.transactionTime = LocalIn(-secondsAgo);
        return t;
    }
    TransactionData Payout(const std::string& id, double secondsAgo, const std::string& messageId) {
        TransactionData t = Conversion("", secondsAgo, 0);
        t.transactionType = "payout";
        t.payoutID = id;
        t.iotaAddress = std::string(64, 'A');
        t.iotaMessageID = messageId;
        return t;
    }
};

}  // namespace kavo::testing
