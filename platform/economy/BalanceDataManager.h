#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/services/Culture.h"
#include "engine/services/DateTime.h"
#include "platform/account/CurrencyType.h"
#include "platform/economy/CurrenciesManager.h"
#include "platform/facade/IPlatformBalanceDataManager.h"
#include "platform/rest/TransactionData.h"

namespace engine {
class Scene;
}

namespace kavo {

class RESTAPIConnector;
class UserAccountData;

// The one holder of the money-side state on the device: the conversion rates the back end
// quoted and when they stop being valid, the user's conversions and payouts newest first, the
// currency chosen on the balance panel, the paging position of the transaction list, and the
// pending automatic conversion, a local stand-in row shown while the back end converts the
// tokens of a pot that has just ended. The balances themselves live in the account record.
//
// Found or created on first use (Instance). Owns its CurrenciesManager; the account record,
// the REST connector, the clock and the culture are not owned and must outlive it (each may
// be missing: the operations that need one then do less, as each says). Times of the pot
// come from the facade through PotTimes. Main thread only.
class BalanceDataManager : public engine::Component, public IPlatformBalanceDataManager {
  public:
    // A new pot counts as just started for this long: the back end's automatic conversion
    // of the last pot is looked for within it.
    static constexpr double kNewPotSeconds = 90.0;
    // An expiry that cannot be read is taken to be this far away.
    static constexpr double kFallbackExpirySeconds = 10.0;

    // What the manager reads of the pot; each may be empty (then: not known, no error).
    struct PotTimes {
        std::function<engine::DateTime()> potStart;  // local time; empty date until known
        std::function<engine::DateTime()> potEnd;    // local time; empty date until known
        // The pot's end already lay more than 180 s in the past when its times arrived.
        std::function<bool()> errorWithPotTime;
    };

    static BalanceDataManager& Instance(engine::Scene& scene);

    // --- Wiring ---
    // Also makes the record ask this manager whether the pot is calculating.
    void SetUserData(UserAccountData* userData);
    void SetRestAPI(RESTAPIConnector* restAPI) { _restAPI = restAPI; }
    void SetPotTimes(PotTimes potTimes) { _potTimes = std::move(potTimes); }
    // The clock for now and the local time zone; the system clock when unset.
    void SetClock(const engine::IClock* clock) { _clock = clock; }
    // The culture of the placeholder's time text; without one the text stays empty.
    void SetCulture(const engine::Culture* culture) { _culture = culture; }

    // --- What the REST client hands over ---
    void UpdateCurrencies(std::string_view currenciesData) override;
    // Takes the token count into the account record, the four quoted values, and the expiry
    // (kept as it was when the reply's expiry did not read).
    void UpdateCurrentTokenValue(const TokenValueData& tokenValueData) override;
    void ResetNextTransactionRequestIndex() override;
    // Adds t in time order, newest first. A transaction already held (same payout or
    // conversion id) is ignored, except that an IOTA payout still in progress is replaced by
    // the newer record. A real automatic conversion of the pot that just ended removes the
    // pending placeholder.
    void AddTransactionData(const TransactionData& t) override;
    void NeedNewConversionRates(bool needed) override { _needNewConversionRates = needed; }
    void ClearDataOnUserLogout() override;

    // --- Rates ---
    double KavoTokenUSDValue() const { return _kavoTokenUSDValue; }
    double IOTATokenUSDValue() const { return _iotaTokenUSDValue; }
    double CurrentPossibleIOTAConvertValue() const { return _currentPossibleIOTAConvertValue; }
    double CurrentPossibleUSDConvertValue() const { return _currentPossibleUSDConvertValue; }
    bool NeedNewConversionRates() const { return _needNewConversionRates; }
    // The four quoted values become 0; a rate is never reused once its content was left.
    void ClearCurrentConversionData();
    // Seconds from now until the quoted rates expire; 0 or less once they have.
    float GetConversionExpireTimeDiff() const;
    engine::DateTime ConversionDataExpireTime() const { return _conversionDataExpireTime; }

    // --- Currency and paging ---
    // The currency chosen on the balance panel; until the player chooses one (since the start
    // or the last sign-out) the account's default currency, so that leaving the panel never
    // changes the account's choice by itself.
    CurrencyType CurrrentSelectedCurrency() const;
    void SwitchCurrentSelectedCurrency(CurrencyType currency) { _curSelectedCurrency = currency; }
    int32_t NextTransactionRequestStartIndex() const { return _nextTransactionRequestStartIndex; }

    // --- Transactions ---
    int getNumTransactions() const { return static_cast<int>(_transactionDataOrderedList.size()); }
    // Entry `index` in display order; null when there is none. Valid until the next change.
    const TransactionData* getTransactionDataFor(int index) const;

    // --- Pot ---
    // The back end is converting the last pot's tokens: from the end of a pot until the next
    // pot's times arrive, and in a new pot's first 90 s until its automatic conversion shows.
    bool PotIsCalculating() const;
    // Seconds since the pot started.
    double GetNewPotDuration() const;
    // Seconds until the pot ends (negative once it has).
    double SecondsToPotEnd() const;
    // The pot's end already lay far in the past by the device's clock when its times came.
    bool ErrorWithPotTime() const { return PotTimeError(); }
    bool IsPendingAutoConversionTime() const;
    bool CanAddPendingAutoConversion() const;
    bool HasPendingAutoConversion() const;
    bool FoundLatestAutoConversion() const;
    bool ShowingPendingAutoConversion() const { return _showingPendingAutoConversion; }
    void AddPendingAutoConversion();
    void RemovePendingAutoConversion();
    // t is the automatic conversion of the pot that has just ended: an automatic conversion
    // with an id, created today (UTC) less than 90 s ago.
    bool IsTransactionLatestPotAutoConversion(const TransactionData& t) const;

    // --- Currencies ---
    // The currency's minimum withdrawal, as the back end last said.
    int64_t GetMinWithdrawForCurrency(std::string_view currencyName) const;
    const CurrenciesManager& Currencies() const { return _currenciesManager; }

    static constexpr std::string_view kPendingAutoConversionType = "fake_credit_conversion";

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void RebuildOrderedList();
    // Removes that entry (none: nothing) and rebuilds the ordered list.
    void Erase(const TransactionData* entry);
    const engine::IClock& Clock() const;
    engine::DateTime LocalNow() const;
    engine::DateTime UtcNow() const;
    engine::DateTime PotStart() const;
    engine::DateTime PotEnd() const;
    bool PotTimeError() const;
    bool LastPotHadTokens() const;

    // All known transactions, newest first; the ordered list indexes the same entries.
    std::list<TransactionData> _transactionDataLinkedList;
    std::vector<const TransactionData*> _transactionDataOrderedList;
    // The entries by their ids, so that a repeated record is found without a walk.
    std::unordered_map<std::string, std::list<TransactionData>::iterator> _byPayoutID;
    std::unordered_map<std::string, std::list<TransactionData>::iterator> _byConversionID;
    double _kavoTokenUSDValue = 0.0;
    double _iotaTokenUSDValue = 0.0;
    double _currentPossibleIOTAConvertValue = 0.0;
    double _currentPossibleUSDConvertValue = 0.0;
    engine::DateTime _conversionDataExpireTime;  // local time
    bool _needNewConversionRates = false;
    CurrencyType _curSelectedCurrency = CurrencyType::NONE;  // NONE: not chosen yet
    int32_t _nextTransactionRequestStartIndex = 0;
    bool _showingPendingAutoConversion = false;
    UserAccountData* _userData = nullptr;
    RESTAPIConnector* _restAPI = nullptr;
    CurrenciesManager _currenciesManager;
    PotTimes _potTimes;
    const engine::IClock* _clock = nullptr;
    const engine::Culture* _culture = nullptr;
};

}  // namespace kavo
