/*
 * Holds the values that can change while the server runs. Reads come from members; a change to the
 * system status or clock offset also goes to the meta table, and at construction those stored rows
 * win over the initial values.
 */
#include "devserver/DevState.h"

#include "devserver/DevClock.h"
#include "devserver/SqliteDatabase.h"

namespace devserver {

DevState::DevState(SqliteDatabase& db, DevClock& clock, const Initial& initial)
    : db_(db),
      clock_(clock),
      rateBaseKavo_(initial.rateBaseKavoUsd),
      rateBaseIota_(initial.rateBaseIotaUsd),
      tokenLifetime_(initial.tokenLifetimeSeconds),
      deviceBinding_(initial.deviceBinding) {
    auto read = [&](const char* key) {
        return db_.Prepare("SELECT value FROM meta WHERE key = ?1").BindAll(key).OneText();
    };
    auto active = read("earning_active");
    auto message = read("earning_message");
    // Status and message count only as a pair: if either row is missing, both are rewritten from
    // `initial`.
    if (active && message) {
        earningActive_ = *active == "1";
        earningMessage_ = *message;
    } else {
        SetSystemStatus(initial.earningActive, initial.earningMessage);
    }
    if (auto offset = read("clock_offset_ms")) {
        clock_.SetOffsetMillis(std::stoll(*offset));
    }
}

void DevState::SetSystemStatus(bool active, const std::string& message) {
    earningActive_ = active;
    earningMessage_ = message;
    Save("earning_active", active ? "1" : "0");
    Save("earning_message", message);
}

void DevState::SetRateBases(double kavoUsd, double iotaUsd) {
    rateBaseKavo_ = kavoUsd;
    rateBaseIota_ = iotaUsd;
}

// Uses up one failure per true result: after a count of 2, two calls return true and the third
// false.
bool DevState::TakeIotaFailure() {
    if (iotaFailures_ <= 0) {
        return false;
    }
    --iotaFailures_;
    return true;
}

bool DevState::TakeClaimHold(ClaimHold stage) {
    // A hold set for another stage stays pending. Without the None test, asking for None with
    // nothing pending would return true.
    if (claimHold_ != stage || stage == ClaimHold::None) {
        return false;
    }
    claimHold_ = ClaimHold::None;
    return true;
}

void DevState::SetClockOffsetMillis(int64_t offset) {
    clock_.SetOffsetMillis(offset);
    Save("clock_offset_ms", std::to_string(offset));
}

// Inserts the row or overwrites the one with this key, so a key never has two values.
void DevState::Save(const char* key, const std::string& value) {
    db_.Prepare(
           "INSERT INTO meta(key, value) VALUES (?1, ?2) "
           "ON CONFLICT(key) DO UPDATE SET value = ?2")
        .BindAll(key, value)
        .Run();
}

}  // namespace devserver
