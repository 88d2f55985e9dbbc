#pragma once

#include <cstdint>
#include <string>

namespace devserver {

class DevClock;
class SqliteDatabase;

// What developers and tests may change while the server runs (through the /dev controls).
// The system status and the business-clock offset are kept in the database, so a restart
// does not undo them; the rest starts from the settings at every start.
// Every call needs the database lock.
class DevState {
  public:
    struct Initial {
        bool earningActive = true;
        std::string earningMessage;  // multilingual template text
        double rateBaseKavoUsd = 0.0001;
        double rateBaseIotaUsd = 0.0000002;
        int64_t tokenLifetimeSeconds = 3600;
        bool deviceBinding = false;
    };

    // Loads what the database keeps (writing `initial` into a new one) and sets the clock's
    // offset from it.
    DevState(SqliteDatabase& db, DevClock& clock, const Initial& initial);

    bool EarningActive() const { return earningActive_ && !earningMessage_.empty(); }
    int EarningActiveFlag() const { return earningActive_ ? 1 : 0; }
    const std::string& EarningMessage() const { return earningMessage_; }
    void SetSystemStatus(bool active, const std::string& message);

    double RateBaseKavoUsd() const { return rateBaseKavo_; }
    double RateBaseIotaUsd() const { return rateBaseIota_; }
    void SetRateBases(double kavoUsd, double iotaUsd);

    int64_t TokenLifetimeSeconds() const { return tokenLifetime_; }
    void SetTokenLifetimeSeconds(int64_t seconds) { tokenLifetime_ = seconds; }

    bool DeviceBinding() const { return deviceBinding_; }
    void SetDeviceBinding(bool on) { deviceBinding_ = on; }

    // The next `count` IOTA payouts fail on the simulated ledger.
    void SetIotaFailures(int count) { iotaFailures_ = count; }
    int IotaFailures() const { return iotaFailures_; }
    bool TakeIotaFailure();

    // Where the next streak claim stops without answering, so that a test can kill the server
    // in the middle of a claim: before anything is written, or after its transaction is
    // committed.
    enum class ClaimHold { None, BeforeCommit, AfterCommit };
    void SetClaimHold(ClaimHold hold) { claimHold_ = hold; }
    ClaimHold PendingClaimHold() const { return claimHold_; }
    // True once, when the next claim is to stop at `stage`.
    bool TakeClaimHold(ClaimHold stage);

    void SetClockOffsetMillis(int64_t offset);

  private:
    void Save(const char* key, const std::string& value);

    SqliteDatabase& db_;
    DevClock& clock_;
    bool earningActive_ = true;
    std::string earningMessage_;
    double rateBaseKavo_;
    double rateBaseIota_;
    int64_t tokenLifetime_;
    bool deviceBinding_;
    int iotaFailures_ = 0;
    ClaimHold claimHold_ = ClaimHold::None;
};

}  // namespace devserver
