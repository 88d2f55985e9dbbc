/*
 * Keeps the transaction list, the quoted rates and the rules that decide whether a pot is still
 * being calculated. The linked list owns the transactions, while the ordered vector and the two ID
 * maps point into it, so each insertion or removal must update them together. The pot rules
 * compare local times with LocalNow and look through the same list for the real automatic
 * conversion. When that conversion reaches AddTransactionData, it takes the place of the
 * placeholder that AddPendingAutoConversion put there.
 */
#include "platform/economy/BalanceDataManager.h"

#include <chrono>
#include <iterator>
#include <string>

#include "engine/core/Scene.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/DataHelper.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/rest/RESTAPIConnector.h"

namespace kavo {
namespace {

constexpr std::string_view kConversion = "credit_conversion";

const engine::IClock& SystemWallClock() {
    static const engine::SystemClock clock;
    return clock;
}

// An address without a message ID marks a payout that is not finished yet. Only such an entry may
// be replaced by a newer record.
bool IOTAPayoutInProgress(const TransactionData& t) {
    return !t.iotaAddress.empty() && t.iotaMessageID.empty();
}

// Positive when `to` is later than `from`, so callers choose the sign by the order of the
// arguments.
double Seconds(engine::DateTime from, engine::DateTime to) {
    return DataHelper::getTimeDifferenceInSeconds(from, to);
}

std::chrono::year_month_day DayOf(engine::DateTime utc) {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(utc.Utc()));
}

}  // namespace

BalanceDataManager& BalanceDataManager::Instance(engine::Scene& scene) {
    return scene.Instance<BalanceDataManager>();
}

void BalanceDataManager::Awake() {
    scene().RegisterInstance<BalanceDataManager>(this);
}

void BalanceDataManager::OnDestroy() {
    // Takes back the callback given to the account record, which captures this object and must not
    // be called after it is gone.
    SetUserData(nullptr);
}

void BalanceDataManager::SetUserData(UserAccountData* userData) {
    // The previous record is released first, so that only the current one keeps asking this
    // manager.
    if (_userData != nullptr)
        _userData->SetPotIsCalculating({});
    _userData = userData;
    if (_userData != nullptr)
        _userData->SetPotIsCalculating([this] { return PotIsCalculating(); });
}

const engine::IClock& BalanceDataManager::Clock() const {
    return _clock != nullptr ? *_clock : SystemWallClock();
}

engine::DateTime BalanceDataManager::UtcNow() const {
    return engine::DateTime::FromUtcTime(Clock().UtcNow());
}

engine::DateTime BalanceDataManager::LocalNow() const {
    // Local wall time is put into the same form that UtcNow uses, and the type does not tell them
    // apart. Compare the result only with other local times, such as the pot times and the stored
    // expiry.
    return engine::DateTime::FromUtcTime(Clock().LocalNow());
}

engine::DateTime BalanceDataManager::PotStart() const {
    return _potTimes.potStart ? _potTimes.potStart() : engine::DateTime();
}

engine::DateTime BalanceDataManager::PotEnd() const {
    return _potTimes.potEnd ? _potTimes.potEnd() : engine::DateTime();
}

bool BalanceDataManager::PotTimeError() const {
    return _potTimes.errorWithPotTime && _potTimes.errorWithPotTime();
}

bool BalanceDataManager::LastPotHadTokens() const {
    // Without an account record the last pot counts as having had no tokens.
    return _userData != nullptr && _userData->GetCurrentTokenFromLastPot() > 0;
}

void BalanceDataManager::UpdateCurrencies(std::string_view currenciesData) {
    if (!currenciesData.empty())
        _currenciesManager.OnReceiveCurrenciesInfo(currenciesData);
}

void BalanceDataManager::UpdateCurrentTokenValue(const TokenValueData& v) {
    if (_userData != nullptr)
        _userData->SetUserData(v);  // the count, recorded unless the pot is calculating
    _kavoTokenUSDValue = v.kavo_credit_value_usd;
    _iotaTokenUSDValue = v.iota_token_value_usd;
    _currentPossibleIOTAConvertValue = v.iota_value;
    _currentPossibleUSDConvertValue = v.usd_value;
    // The record reader leaves a date that is not in the exact form unset: the old expiry
    // then stays.
    if (!v.kavo_credit_value_expiry.IsEmpty()) {
        // The expiry arrives in UTC but is later compared with LocalNow, so the zone offset at
        // that moment is added: 12:00 UTC at an offset of two hours is kept as 14:00.
        const auto offset = Clock().LocalOffset(v.kavo_credit_value_expiry.ToUtcTime());
        _conversionDataExpireTime =
            engine::DateTime(v.kavo_credit_value_expiry.Utc() +
                             std::chrono::duration_cast<std::chrono::milliseconds>(offset));
    }
}

void BalanceDataManager::ResetNextTransactionRequestIndex() {
    // The list will be asked for again from its start, so the connector is also allowed to request
    // it again.
    _nextTransactionRequestStartIndex = 0;
    if (_restAPI != nullptr)
        _restAPI->CanRequestConversionAndPayoutList = true;
}

void BalanceDataManager::AddTransactionData(const TransactionData& t) {
    // The same payout or conversion already held: ignored, unless it is an IOTA payout in
    // progress, which the newer record replaces.
    const TransactionData* held = nullptr;
    if (!t.payoutID.empty()) {
        if (auto it = _byPayoutID.find(t.payoutID); it != _byPayoutID.end())
            held = &*it->second;
    }
    // The conversion ID is tried only when the payout ID found nothing.
    if (held == nullptr && !t.creditConversionID.empty()) {
        if (auto it = _byConversionID.find(t.creditConversionID); it != _byConversionID.end())
            held = &*it->second;
    }
    if (held != nullptr) {
        if (!IOTAPayoutInProgress(*held))
            return;
        // From here held points to a destroyed entry and must not be read again.
        Erase(held);
    }
    // This runs before the insertion position is searched, because removing the placeholder
    // changes both the list and its size. The placeholder has a different transaction type, so
    // adding it does not come in here.
    if (t.conversionType == 2 && t.transactionType == kConversion &&
        IsTransactionLatestPotAutoConversion(t)) {
        RemovePendingAutoConversion();
    }
    // Before the first entry that is older than t, so t goes after entries of its own time.
    // The list is in order, so that place is found from the oldest end, where the pages of
    // the list bring each new record.
    auto at = _transactionDataLinkedList.end();
    // index moves in step with `at`, so that the vector gets the new entry at the same place as
    // the list. With times 50, 40, 30 and a new 40, the walk passes 30 and stops at index 2,
    // behind the existing 40.
    size_t index = _transactionDataLinkedList.size();
    while (at != _transactionDataLinkedList.begin() &&
           std::prev(at)->transactionTime < t.transactionTime) {
        --at;
        --index;
    }
    auto inserted = _transactionDataLinkedList.insert(at, t);
    if (!t.payoutID.empty())
        _byPayoutID.emplace(t.payoutID, inserted);
    if (!t.creditConversionID.empty())
        _byConversionID.emplace(t.creditConversionID, inserted);
    // List nodes do not move when others are added or removed, so the stored pointers and
    // iterators to the other entries stay valid.
    _transactionDataOrderedList.insert(
        _transactionDataOrderedList.begin() + static_cast<std::ptrdiff_t>(index), &*inserted);
    _nextTransactionRequestStartIndex = getNumTransactions();
}

// Finds the entry by its address, so equal contents in another entry do not matter. A null pointer
// matches nothing and leaves the list as it was.
void BalanceDataManager::Erase(const TransactionData* entry) {
    for (auto it = _transactionDataLinkedList.begin(); it != _transactionDataLinkedList.end();
         ++it) {
        if (&*it != entry)
            continue;
        // A map entry is removed only if it leads to this very node. emplace keeps an existing
        // key, so an ID of this entry may still belong to another one.
        if (auto found = _byPayoutID.find(it->payoutID);
            found != _byPayoutID.end() && found->second == it)
            _byPayoutID.erase(found);
        if (auto found = _byConversionID.find(it->creditConversionID);
            found != _byConversionID.end() && found->second == it)
            _byConversionID.erase(found);
        // The map entries had to go first: they hold iterators to this node, and their keys are
        // read from it.
        _transactionDataLinkedList.erase(it);
        break;
    }
    RebuildOrderedList();
}

void BalanceDataManager::RebuildOrderedList() {
    _transactionDataOrderedList.clear();
    _transactionDataOrderedList.reserve(_transactionDataLinkedList.size());
    for (const TransactionData& t : _transactionDataLinkedList)
        _transactionDataOrderedList.push_back(&t);
}

const TransactionData* BalanceDataManager::getTransactionDataFor(int index) const {
    // Out-of-range indices, negative ones included, give null, so callers can probe without
    // checking the count.
    if (index < 0 || index >= getNumTransactions())
        return nullptr;
    return _transactionDataOrderedList[static_cast<size_t>(index)];
}

void BalanceDataManager::ClearDataOnUserLogout() {
    _transactionDataLinkedList.clear();
    _byPayoutID.clear();
    _byConversionID.clear();
    _transactionDataOrderedList.clear();
    ClearCurrentConversionData();
    // The expiry is set 10 s ahead of now, so the time left starts from about 10 although the
    // rates are already 0.
    _conversionDataExpireTime = engine::DateTime(
        LocalNow().Utc() +
        std::chrono::milliseconds(static_cast<int64_t>(kFallbackExpirySeconds * 1000.0)));
    _needNewConversionRates = false;
    _curSelectedCurrency = CurrencyType::NONE;
    _nextTransactionRequestStartIndex = 0;
}

CurrencyType BalanceDataManager::CurrrentSelectedCurrency() const {
    // The player's own choice comes first, then the currency of the account record, and IOTA when
    // neither is set.
    if (_curSelectedCurrency != CurrencyType::NONE)
        return _curSelectedCurrency;
    if (_userData != nullptr && _userData->UserCurrencyType() != CurrencyType::NONE)
        return _userData->UserCurrencyType();
    return CurrencyType::IOTA;
}

void BalanceDataManager::ClearCurrentConversionData() {
    _kavoTokenUSDValue = 0.0;
    _iotaTokenUSDValue = 0.0;
    _currentPossibleIOTAConvertValue = 0.0;
    _currentPossibleUSDConvertValue = 0.0;
}

float BalanceDataManager::GetConversionExpireTimeDiff() const {
    return static_cast<float>(Seconds(LocalNow(), _conversionDataExpireTime));
}

bool BalanceDataManager::IsTransactionLatestPotAutoConversion(const TransactionData& t) const {
    if (t.conversionType != 2 || t.creditConversionID.empty() || t.transactionUTCTime.IsEmpty())
        return false;
    const engine::DateTime now = UtcNow();
    // Both tests must hold. A conversion made at 23:59:30 UTC no longer counts at 00:00:10,
    // although it is only 40 s old, because the day has changed. A time slightly ahead of the
    // device's clock gives a negative age and still passes on the same day.
    return DayOf(t.transactionUTCTime) == DayOf(now) &&
           Seconds(t.transactionUTCTime, now) < kNewPotSeconds;
}

bool BalanceDataManager::FoundLatestAutoConversion() const {
    for (const TransactionData* t : _transactionDataOrderedList) {
        if (IsTransactionLatestPotAutoConversion(*t))
            return true;
    }
    return false;
}

bool BalanceDataManager::HasPendingAutoConversion() const {
    for (const TransactionData& t : _transactionDataLinkedList) {
        if (t.transactionType == kPendingAutoConversionType)
            return true;
    }
    return false;
}

double BalanceDataManager::GetNewPotDuration() const {
    return Seconds(PotStart(), LocalNow());
}

double BalanceDataManager::SecondsToPotEnd() const {
    return Seconds(LocalNow(), PotEnd());
}

// An unknown end means not calculating. Past the end the answer is yes unless the pot times are in
// error, whatever the token count. In a pot that started 30 s ago it is yes only if the last pot
// had tokens and its conversion has not been found; at 95 s it is no.
bool BalanceDataManager::PotIsCalculating() const {
    const engine::DateTime end = PotEnd();
    if (end.IsEmpty())
        return false;
    if (Seconds(LocalNow(), end) <= 0.0)
        return !PotTimeError();
    const double sinceStart = GetNewPotDuration();
    if (sinceStart >= 0.0 && sinceStart < kNewPotSeconds)
        return !FoundLatestAutoConversion() && LastPotHadTokens();
    return false;
}

// Covers the first 90 s of a new pot and the first 90 s after an end whose successor is not known
// yet. An end 20 s ago gives toEnd = -20 and sinceEnd = 20, so the answer is yes.
bool BalanceDataManager::IsPendingAutoConversionTime() const {
    const engine::DateTime now = LocalNow();
    const double toEnd = Seconds(now, PotEnd());
    if (toEnd > 0.0) {
        const double sinceStart = GetNewPotDuration();
        if (sinceStart >= 0.0 && sinceStart < kNewPotSeconds) {
            PlatformDebugConsole::Print("IsPendingAutoConversionTime: new pot " +
                                        std::to_string(sinceStart) + " s old");
            return true;
        }
        return false;
    }
    const double sinceEnd = -toEnd;
    if (sinceEnd > 0.0 && sinceEnd < kNewPotSeconds) {
        PlatformDebugConsole::Print("IsPendingAutoConversionTime: pot ended " +
                                    std::to_string(sinceEnd) + " s ago");
        return true;
    }
    return false;
}

bool BalanceDataManager::CanAddPendingAutoConversion() const {
    // PotIsCalculating alone is not enough: after a pot's end it ignores the token count and has
    // no time limit, which LastPotHadTokens and IsPendingAutoConversionTime add. The latter stands
    // last, so its console line is printed only when the other conditions hold.
    return !HasPendingAutoConversion() && !PotStart().IsEmpty() && !PotEnd().IsEmpty() &&
           LastPotHadTokens() && PotIsCalculating() && !FoundLatestAutoConversion() &&
           IsPendingAutoConversionTime();
}

void BalanceDataManager::AddPendingAutoConversion() {
    if (!CanAddPendingAutoConversion())
        return;
    TransactionData t;
    // The current local time normally places the row at the top of the list.
    t.transactionTime = LocalNow();
    t.transactionUTCTime = UtcNow();
    if (_culture != nullptr)
        t.transactionTimeStr = DataHelper::GetTransactionTimeString(t.transactionTime, *_culture);
    // The type is that of an automatic conversion, but both IDs stay empty. The row therefore
    // enters neither map, is not taken for a duplicate, and does not count as the real conversion
    // in FoundLatestAutoConversion.
    t.conversionType = 2;
    if (_userData != nullptr)
        t.currencyType = static_cast<int32_t>(_userData->DefaultCurrency());
    t.transactionType = std::string(kPendingAutoConversionType);
    AddTransactionData(t);
    _showingPendingAutoConversion = true;
}

void BalanceDataManager::RemovePendingAutoConversion() {
    const TransactionData* pending = nullptr;
    for (const TransactionData& t : _transactionDataLinkedList) {
        if (t.transactionType == kPendingAutoConversionType) {
            pending = &t;
            break;
        }
    }
    // Called after the loop, because it destroys the node that the loop would still be standing
    // on. With no placeholder in the list pending is null, and only the flag changes.
    Erase(pending);
    _showingPendingAutoConversion = false;
}

int64_t BalanceDataManager::GetMinWithdrawForCurrency(std::string_view currencyName) const {
    return _currenciesManager.GetMinWithdrawalFor(currencyName);
}

}  // namespace kavo
