#include "platform/economy/TokensManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/AsciiText.h"
#include "engine/core/Math.h"
#include "engine/services/JsonRecordReader.h"
#include "platform/account/UserAccountData.h"
#include "platform/analytics/AnalyticEvents.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/economy/IPendingStreakAward.h"
#include "platform/economy/PendingCreditStore.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/facade/SystemManager.h"
#include "platform/rest/AddTokenFailedData.h"
#include "platform/rest/CallFailure.h"
#include "platform/rest/ClaimStreakBody.h"
#include "platform/rest/ICheatDetector.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/SpendTokensData.h"

namespace kavo {

namespace {

// The credit was refused for an expired or rejected sign-in token.
bool RefusedForSignIn(std::string_view body) {
    const std::string lowered = engine::ToLowerAscii(body);
    return lowered.find("firebase id") != std::string::npos ||
           lowered.find("auth/id-token-expired") != std::string::npos;
}

// Rounded up to a whole number; a factor from the back end can push the product beyond the
// 64-bit range (or make it not a number), which then saturates instead of wrapping.
int64_t CeilToInt(float value) {
    return engine::Mathf::SaturatingToInt64(std::ceil(value));
}

}  // namespace

TokensManager::TokensManager(const engine::StorageKeys& keys, ProtectedPreferences& prefs)
    : _gamePlayTracker(keys), _levelGameCompletedData(prefs) {
    _sessionGamePlayIDs.clear();
    _gamePlayTracker.Initialize();
}

void TokensManager::Initialize(RESTAPIConnector* restAPI) {
    if (_initialized)
        return;
    _levelGameCompletedData.LoadMaxScoreArchives();
    _restAPI = restAPI;
    _initialized = true;
    ResendPendingCredits();
}

void TokensManager::NewGameStarted() {
    _awardedGamePlayScores.clear();
    if (_gamePlayTracker.NeedNewGamePlayID()) {
        StartNewGamePlaySession();
        SetTokenRequestValues(true);
    }
}

void TokensManager::UpdateGameTime(float deltaTime) {
    _gamePlayTracker.AddElaspsedGameTime(deltaTime);
}

void TokensManager::UpdateGameData(float gamePlayTime, int64_t gameScore) {
    _lastRecordedGamePlayTime = gamePlayTime;
    _curUserScore = gameScore;
}

void TokensManager::GameOver(int64_t finalScore, int32_t level) {
    _curUserScore = finalScore;
    _curGameLevel = level;
}

int64_t TokensManager::IntervalScore() const {
    int64_t awarded = 0;
    for (int64_t score : _awardedGamePlayScores)
        awarded += score;
    return _curUserScore - awarded;
}

void TokensManager::SetTokenRequestValues(bool toDefault) {
    if (toDefault) {
        _tokenRequestGamePlayTime = 0;
        _tokenRequestGamePlayScore = 0;
        _tokenRequestGamePlayID.clear();
    } else {
        _tokenRequestGamePlayScore = IntervalScore();
        _gamePlayTracker.GameScore(_tokenRequestGamePlayScore);
        _tokenRequestGamePlayTime = _gamePlayTracker.GamePlayTime();
        _tokenRequestGamePlayID = _gamePlayTracker.GamePlayID();
    }
    PlatformDebugConsole::Print(
        "SetTokeRequestValues() score = " + std::to_string(_tokenRequestGamePlayScore) +
        " time = " + std::to_string(_tokenRequestGamePlayTime));
}

void TokensManager::StartNewGamePlaySession() {
    _gamePlayTracker.StartTrackingNewGame();
    _lastRecordedGamePlayTime = 0.0f;
}

void TokensManager::PrepareNewPlaySession() {
    StartNewGamePlaySession();
    SetTokenRequestValues(true);
}

int64_t TokensManager::ScoreTokens(int64_t score, float factor) {
    int64_t tokens = CeilToInt(static_cast<float>(score) * factor);
    const int64_t max = _maxTokensPerGame;
    if (tokens < max)
        return tokens;
    if (_curGameLevel < 1)
        return max;
    _levelGameCompletedData.AddNewMaxScore(_curGameLevel);
    const int32_t count = _levelGameCompletedData.GetMaxScoreCountForLevel(_curGameLevel);
    const float reduction =
        static_cast<float>(count) * LevelGameCompletedData::REPEAT_REDUCTION_INTERVAL;
    if (reduction >= 1.0f)
        return max;
    const float capped = static_cast<float>(std::min(tokens, max));
    const int64_t reduced = CeilToInt((1.0f - reduction) * capped);
    const int64_t floor =
        CeilToInt(static_cast<float>(max) * LevelGameCompletedData::MIN_SCORE_PERCENT);
    return std::max(reduced, floor);
}

bool TokensManager::CanRequestCredits() const {
    const SystemManager* system =
        _parts.facade.Ask<const SystemManager*>(nullptr, &KAVOPlatformManager::GetSystemManager);
    return system != nullptr && system->HasAppProductName() &&
           _parts.userData.Ask(false, &UserAccountData::AccountIsValid);
}

void TokensManager::RewardUserTokensForGameSession(bool rewardForWatchingAD) {
    PlatformDebugConsole::Print("GamePlayerTracker RewardUserTokensForGameSession()");
    _prevRequestTokenDataArr.clear();
    PlatformDebugConsole::Print(
        "RewardUserTokensForGameSession() Clearing _prevRequestTokenDataArr ");

    // Without account data the award goes ahead; with it, only for a valid account.
    if (!_parts.userData.Ask(true, &UserAccountData::AccountIsValid))
        return;
    if (std::find(_sessionGamePlayIDs.begin(), _sessionGamePlayIDs.end(),
                  _tokenRequestGamePlayID) != _sessionGamePlayIDs.end()) {
        PlatformDebugConsole::Print("RewardUserTokensForGameSession() alreadyAwardedThisGame True");
        return;
    }
    KAVOPlatformManager* facade = _parts.facade.get();
    if (_tokenRequestGamePlayScore < 1 || facade == nullptr) {
        PlatformDebugConsole::Print("RewardUserTokensForGameSession() CurIntervalScore " +
                                    std::to_string(_tokenRequestGamePlayScore));
        return;
    }
    _awardedGamePlayScores.push_back(_tokenRequestGamePlayScore);
    const int64_t tokens = ScoreTokens(_tokenRequestGamePlayScore, facade->ScoreEventFactor());

    if (!CanRequestCredits())
        return;
    // From here the game play counts as awarded, whatever follows.
    _sessionGamePlayIDs.push_back(_tokenRequestGamePlayID);
    if (!facade->CanEarnActiveCredits())
        return;

    AddTokensData adRecord{1,
                           facade->GetAppProductName(),
                           facade->GetGameName(),
                           facade->InterstitialEventName(),
                           _tokenRequestGamePlayID,
                           _tokenRequestGamePlayTime,
                           1};
    if (tokens >= 1 && rewardForWatchingAD) {
        AddTokensData scoreRecord = adRecord;
        scoreRecord.num = tokens;
        scoreRecord.eventName = facade->ScoreEventName();
        scoreRecord.score = _tokenRequestGamePlayScore;
        _prevRequestTokenDataArr.push_back(std::move(scoreRecord));
        _prevRequestTokenDataArr.push_back(std::move(adRecord));
    } else if (rewardForWatchingAD) {
        _prevRequestTokenDataArr.push_back(std::move(adRecord));
    } else {
        return;
    }
    SendCredits(_prevRequestTokenDataArr, true);
    StartNewGamePlaySession();
    SetTokenRequestValues(true);
}

TokensManager::CreditOutcome TokensManager::ClassifyFailure(const CallFailure& failure) {
    if (RefusedForSignIn(failure.body))
        return CreditOutcome::SignIn;
    // The game play was credited before: the back end's answer to a copy.
    if (failure.status == 409)
        return CreditOutcome::Answered;
    // No reply (status 0), a server fault (5xx, whatever its body says), and a cut-off or
    // redirected reply are no answer of the back end's credit logic. Its own refusal is a
    // 4xx that carries its error code; a 4xx without one is some page on the way (a proxy's,
    // a gateway's), not the back end's answer. Keeping too much is harmless: the back end
    // credits each game play once and answers a copy with 409.
    if (failure.status < 400 || failure.status > 499)
        return CreditOutcome::NoAnswer;
    AddTokenFailedData failed;
    if (failure.body.empty() || !engine::JsonRecordReader::Read(failure.body, failed).Ok() ||
        failed.error.code.empty())
        return CreditOutcome::NoAnswer;
    return CreditOutcome::Answered;
}

bool TokensManager::InFlight(const std::string& gamePlayId) const {
    return std::find(_inFlight.begin(), _inFlight.end(), gamePlayId) != _inFlight.end();
}

bool TokensManager::AwaitingRenewal(const std::string& gamePlayId) const {
    return std::find(_awaitingRenewal.begin(), _awaitingRenewal.end(), gamePlayId) !=
           _awaitingRenewal.end();
}

void TokensManager::SendCredits(std::vector<AddTokensData> records, bool keep) {
    if (_restAPI == nullptr || records.empty())
        return;
    const std::string id = records.front().gamePlayId;
    // One request per game play on its way at a time.
    if (InFlight(id))
        return;
    if (keep && _parts.pendingCredits && _parts.userData) {
        engine::Status kept =
            _parts.pendingCredits.get()->Keep(_parts.userData.get()->UserID(), records);
        if (!kept.Ok())
            PlatformDebugConsole::PrintError("TokensManager: credit not kept: " + kept.Error());
    }
    _inFlight.push_back(id);
    ResponseCallback onSuccess;
    FailureCallback onFailed;
    if (keep) {
        onSuccess = [this, id](std::string_view body) {
            Settle(id, CreditOutcome::Answered);
            OnAddTokenSuccess(body);
        };
        onFailed = [this, id](const CallFailure& failure) {
            Settle(id, ClassifyFailure(failure));
            OnAddTokenFailed(failure.body);
        };
    } else {
        // A request sent again from the table: its outcome leaves the last award's records
        // alone.
        onSuccess = [this, id](std::string_view) {
            Settle(id, CreditOutcome::Answered);
            _parts.facade.Call(&KAVOPlatformManager::OnTokensCredited);
            _parts.cheatDetector.Call(&ICheatDetector::OnCreditResult, true);
            _parts.analytics.Call(&AnalyticEvents::RecordEarnedFirstToken);
            if (_restAPI != nullptr)
                _restAPI->GetUserStreaks();
        };
        onFailed = [this, id](const CallFailure& failure) {
            PlatformDebugConsole::Print("OnAddTokenFailed responseData " +
                                        std::string(failure.body));
            Settle(id, ClassifyFailure(failure));
            // Refused as a first send would be: the back end's code still counts (it may
            // say that earning is off).
            if (!RefusedForSignIn(failure.body))
                HandleCreditRefusal(failure.body);
            _parts.facade.Call(&KAVOPlatformManager::OnAddTokenFailed);
            _parts.cheatDetector.Call(&ICheatDetector::OnCreditResult, false);
        };
    }
    // A call refused before sending reports at once, from inside these calls.
    if (records.size() == 1)
        _restAPI->AddKavoTokens(records.front(), std::move(onSuccess), std::move(onFailed));
    else
        _restAPI->AddKavoTokensCombo(records, std::move(onSuccess), std::move(onFailed));
}

void TokensManager::Settle(const std::string& gamePlayId, CreditOutcome outcome) {
    auto it = std::find(_inFlight.begin(), _inFlight.end(), gamePlayId);
    if (it != _inFlight.end())
        _inFlight.erase(it);
    if (outcome == CreditOutcome::SignIn && !AwaitingRenewal(gamePlayId))
        _awaitingRenewal.push_back(gamePlayId);
    if (outcome != CreditOutcome::Answered || !_parts.pendingCredits)
        return;
    engine::Status dropped = _parts.pendingCredits.get()->Drop(gamePlayId);
    if (!dropped.Ok())
        PlatformDebugConsole::PrintError("TokensManager: kept credit not dropped: " +
                                         dropped.Error());
}

void TokensManager::ResendPendingCredits() {
    // Nothing is kept without a store; CanRequestCredits also means account data is wired.
    if (!_parts.pendingCredits || _restAPI == nullptr || !CanRequestCredits())
        return;
    ResendPendingClaims();
    for (PendingCreditStore::Pending& pending :
         _parts.pendingCredits.get()->ForUser(_parts.userData.get()->UserID())) {
        // A request refused for the sign-in token would be refused again until the renewal.
        if (InFlight(pending.gamePlayId) || AwaitingRenewal(pending.gamePlayId))
            continue;
        PlatformDebugConsole::Print("Sending again the kept credit of game play " +
                                    pending.gamePlayId);
        SendCredits(std::move(pending.records), false);
    }
}

void TokensManager::OnAddTokenSuccess(std::string_view /*data*/) {
    _prevRequestTokenDataArr.clear();
    PlatformDebugConsole::Print("OnAddTokenSuccess() Clearing _prevRequestTokenDataArr ");
    _parts.facade.Call(&KAVOPlatformManager::OnTokensCredited);
    _parts.cheatDetector.Call(&ICheatDetector::OnCreditResult, true);
    _parts.analytics.Call(&AnalyticEvents::RecordEarnedFirstToken);
    if (_restAPI != nullptr)
        _restAPI->GetUserStreaks();
}

void TokensManager::OnAddTokenFailed(std::string_view responseData) {
    PlatformDebugConsole::Print("OnAddTokenFailed responseData " + std::string(responseData));
    if (RefusedForSignIn(responseData)) {
        // Kept for one resend once the sign-in token has been renewed.
        _addTokensFailedFromExpiredToken = true;
    } else {
        _prevRequestTokenDataArr.clear();
        PlatformDebugConsole::Print("OnAddTokenFailed() Clearing _prevRequestTokenDataArr ");
        HandleCreditRefusal(responseData);
    }
    _parts.facade.Call(&KAVOPlatformManager::OnAddTokenFailed);
    _parts.cheatDetector.Call(&ICheatDetector::OnCreditResult, false);
}

void TokensManager::HandleCreditRefusal(std::string_view responseData) {
    AddTokenFailedData failed;
    auto read = engine::JsonRecordReader::Read(responseData, failed);
    if (!read.Ok()) {
        PlatformDebugConsole::PrintError("Error = " + read.Error() + ", ");
    } else if (!failed.error.code.empty()) {
        SystemManager* system =
            _parts.facade.Ask<SystemManager*>(nullptr, &KAVOPlatformManager::GetSystemManager);
        if (system != nullptr)
            system->HandleAddTokenError(failed);
    }
}

void TokensManager::CheckFailedTokensOnExpireAndRewardTokens() {
    // The requests refused for the sign-in token can go again now.
    _awaitingRenewal.clear();
    _claimsAwaitingRenewal.clear();
    if (!_prevRequestTokenDataArr.empty() && _addTokensFailedFromExpiredToken) {
        _addTokensFailedFromExpiredToken = false;
        if (CanRequestCredits()) {
            PlatformDebugConsole::Print("Processing the kept token request of " +
                                        std::to_string(_prevRequestTokenDataArr.size()) +
                                        " records");
            SendCredits(_prevRequestTokenDataArr, true);
        }
    }
    // The other kept requests; the last award's, when just sent, is on its way and skipped.
    ResendPendingCredits();
}

void TokensManager::SpendTokens(int32_t itemIndex) {
    // Spending needs the facade's spend events; without it there is nothing to spend on.
    KAVOPlatformManager* facade = _parts.facade.get();
    if (facade == nullptr)
        return;
    const int32_t amount = facade->GetSpendEventTokenAmount(itemIndex);
    const std::string eventName = facade->GetSpendEventTokenName(itemIndex);
    if (amount <= 0 || eventName.empty() || !facade->CanSpendTokens(itemIndex)) {
        OnSpendTokensFailed({});
        return;
    }
    SpendTokensData spend{facade->GetAppProductName(),
                          facade->GetGameName(),
                          eventName,
                          GamePlayTracker::GenerateRandomGamePlayID(),
                          0,
                          1};
    // The game waits for the outcome: a spend with nobody to send it has failed.
    if (_restAPI == nullptr) {
        OnSpendTokensFailed({});
        return;
    }
    _restAPI->SpendKavoTokens(
        spend, [this](std::string_view body) { OnSpendTokensSuccess(body); },
        [this](std::string_view body) { OnSpendTokensFailed(body); });
}

void TokensManager::OnSpendTokensSuccess(std::string_view /*data*/) {
    _parts.facade.Call(&KAVOPlatformManager::OnSpendTokensSuccess);
}

void TokensManager::OnSpendTokensFailed(std::string_view /*data*/) {
    _parts.facade.Call(&KAVOPlatformManager::OnSpendTokensFailed);
}

void TokensManager::ClaimStreakTokens() {
    // A claim needs both the product's name and its pending award.
    const IPendingStreakAward* streaks = _parts.streaks.get();
    KAVOPlatformManager* facade = _parts.facade.get();
    if (streaks == nullptr || facade == nullptr)
        return;
    const std::string& product = facade->GetAppProductName();
    if (!streaks->HasPendingAward(product) || streaks->GetPendingAward(product) <= 0 ||
        _restAPI == nullptr)
        return;
    // One claim of a product at a time: the reward shows as pending until the back end has
    // answered, and a second press must not become a second claim.
    if (ClaimInFlight(product))
        return;
    const int32_t userId =
        _parts.userData.Ask(0, [](const UserAccountData& user) { return user.UserID(); });
    if (_parts.pendingCredits) {
        for (const PendingClaim& kept : _parts.pendingCredits.get()->ClaimsForUser(userId)) {
            if (kept.productName == product) {
                SendClaim(kept);
                return;
            }
        }
    }
    PendingClaim claim{userId, product, GamePlayTracker::GenerateRandomGamePlayID()};
    if (_parts.pendingCredits && _parts.userData) {
        engine::Status kept =
            _parts.pendingCredits.get()->KeepClaim(userId, claim.productName, claim.claimId);
        if (!kept.Ok())
            PlatformDebugConsole::PrintError("TokensManager: claim not kept: " + kept.Error());
    }
    SendClaim(claim);
}

bool TokensManager::ClaimInFlight(std::string_view productName) const {
    return std::any_of(_claimsInFlight.begin(), _claimsInFlight.end(),
                       [&](const PendingClaim& c) { return c.productName == productName; });
}

void TokensManager::SendClaim(const PendingClaim& claim) {
    _claimsInFlight.push_back(claim);
    const std::string id = claim.claimId;
    // A call refused before sending reports at once, from inside this call.
    _restAPI->ClaimUserStreaks(
        ClaimStreakBody{claim.productName, claim.claimId},
        [this, id](std::string_view body) {
            SettleClaim(id, CreditOutcome::Answered);
            OnClaimStreakTokensSuccess(body);
        },
        [this, id](const CallFailure& failure) {
            const CreditOutcome outcome = ClassifyFailure(failure);
            SettleClaim(id, outcome);
            OnClaimStreakTokensFailed(failure.body);
            // Already claimed (or nothing left to claim): the streaks as they now stand. A
            // copy of a claim that was credited before its answer was lost carries no balance,
            // so the account is read again for the one the back end holds.
            if (outcome == CreditOutcome::Answered && _restAPI != nullptr) {
                if (failure.status == 409)
                    _restAPI->GetUserData();
                _restAPI->GetUserStreaks();
            }
        });
}

void TokensManager::SettleClaim(const std::string& claimId, CreditOutcome outcome) {
    std::erase_if(_claimsInFlight, [&](const PendingClaim& c) { return c.claimId == claimId; });
    if (outcome == CreditOutcome::SignIn &&
        std::find(_claimsAwaitingRenewal.begin(), _claimsAwaitingRenewal.end(), claimId) ==
            _claimsAwaitingRenewal.end())
        _claimsAwaitingRenewal.push_back(claimId);
    if (outcome != CreditOutcome::Answered || !_parts.pendingCredits)
        return;
    engine::Status dropped = _parts.pendingCredits.get()->DropClaim(claimId);
    if (!dropped.Ok())
        PlatformDebugConsole::PrintError("TokensManager: kept claim not dropped: " +
                                         dropped.Error());
}

void TokensManager::ResendPendingClaims() {
    for (const PendingClaim& kept :
         _parts.pendingCredits.get()->ClaimsForUser(_parts.userData.get()->UserID())) {
        if (ClaimInFlight(kept.productName) ||
            std::find(_claimsAwaitingRenewal.begin(), _claimsAwaitingRenewal.end(), kept.claimId) !=
                _claimsAwaitingRenewal.end())
            continue;
        PlatformDebugConsole::Print("Sending again the kept streak claim " + kept.claimId);
        SendClaim(kept);
    }
}

void TokensManager::OnClaimStreakTokensSuccess(std::string_view data) {
    PlatformDebugConsole::Print("OnClaimStreakTokensSuccess data " + std::string(data));
    _parts.facade.Call(&KAVOPlatformManager::OnStreakTokensClaimed);
    // The response handler has applied the new balance; the streaks show the day claimed
    // once they are asked for again.
    if (_restAPI != nullptr)
        _restAPI->GetUserStreaks();
}

void TokensManager::OnClaimStreakTokensFailed(std::string_view data) {
    PlatformDebugConsole::Print("OnClaimStreakTokensFailed data " + std::string(data));
}

}  // namespace kavo
