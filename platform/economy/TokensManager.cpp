#include "platform/economy/TokensManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AsciiText.h"
#include "engine/services/JsonRecordReader.h"
#include "platform/account/UserAccountData.h"
#include "platform/analytics/AnalyticEvents.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/economy/IPendingStreakAward.h"
#include "platform/economy/PendingCreditStore.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/facade/SystemManager.h"
#include "platform/rest/AddTokenFailedData.h"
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

// True when the failure body is the back end's own refusal: an error code other than the
// one it gives for its internal faults. No answer at all, a reply without a code and an
// internal fault leave the credit to be sent again.
bool BackEndRefused(std::string_view body) {
    AddTokenFailedData failed;
    if (body.empty() || !engine::JsonRecordReader::Read(body, failed).Ok())
        return false;
    return !failed.error.code.empty() && failed.error.code != "internal_error";
}

int64_t CeilToInt(float value) {
    return static_cast<int64_t>(std::ceil(value));
}

}  // namespace

TokensManager::TokensManager(const StorageKeys& keys, ProtectedPreferences& prefs,
                             Collaborators parts)
    : _parts(parts), _gamePlayTracker(keys), _levelGameCompletedData(prefs) {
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
    const KAVOPlatformManager* facade = _parts.facade;
    const SystemManager* system = facade != nullptr ? facade->GetSystemManager() : nullptr;
    return system != nullptr && system->HasAppProductName() && _parts.userData != nullptr &&
           _parts.userData->AccountIsValid();
}

void TokensManager::RewardUserTokensForGameSession(bool rewardForWatchingAD) {
    PlatformDebugConsole::Print("GamePlayerTracker RewardUserTokensForGameSession()");
    _prevRequestTokenDataArr.clear();
    PlatformDebugConsole::Print(
        "RewardUserTokensForGameSession() Clearing _prevRequestTokenDataArr ");

    if (_parts.userData != nullptr && !_parts.userData->AccountIsValid())
        return;
    if (std::find(_sessionGamePlayIDs.begin(), _sessionGamePlayIDs.end(),
                  _tokenRequestGamePlayID) != _sessionGamePlayIDs.end()) {
        PlatformDebugConsole::Print("RewardUserTokensForGameSession() alreadyAwardedThisGame True");
        return;
    }
    KAVOPlatformManager* facade = _parts.facade;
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

void TokensManager::SendCredits(const std::vector<AddTokensData>& records, bool keep) {
    if (_restAPI == nullptr || records.empty())
        return;
    const std::string id = records.front().gamePlayId;
    if (keep && _parts.pendingCredits != nullptr && _parts.userData != nullptr) {
        engine::Status kept = _parts.pendingCredits->Keep(_parts.userData->UserID(), records);
        if (!kept.Ok())
            PlatformDebugConsole::PrintError("TokensManager: credit not kept: " + kept.Error());
    }
    _inFlight.push_back(id);
    ResponseCallback onSuccess;
    ResponseCallback onFailed;
    if (keep) {
        onSuccess = [this, id](std::string_view body) {
            Settle(id, true);
            OnAddTokenSuccess(body);
        };
        onFailed = [this, id](std::string_view body) {
            // A refusal for the sign-in token is sent again from memory after the renewal
            // (and kept again then).
            Settle(id, RefusedForSignIn(body) || BackEndRefused(body));
            OnAddTokenFailed(body);
        };
    } else {
        // A request sent again from the table: its outcome leaves the last award's records
        // alone, and a refusal for the sign-in token keeps the row for after the renewal.
        onSuccess = [this, id](std::string_view) {
            Settle(id, true);
            if (_parts.cheatDetector != nullptr)
                _parts.cheatDetector->OnCreditResult(true);
            if (_parts.analytics != nullptr)
                _parts.analytics->RecordEarnedFirstToken();
            if (_restAPI != nullptr)
                _restAPI->GetUserStreaks();
        };
        onFailed = [this, id](std::string_view body) {
            PlatformDebugConsole::Print("OnAddTokenFailed responseData " + std::string(body));
            Settle(id, !RefusedForSignIn(body) && BackEndRefused(body));
            if (_parts.cheatDetector != nullptr)
                _parts.cheatDetector->OnCreditResult(false);
        };
    }
    if (records.size() == 1)
        _restAPI->AddKavoTokens(records.front(), onSuccess, onFailed);
    else
        _restAPI->AddKavoTokensCombo(records, onSuccess, onFailed);
}

void TokensManager::Settle(const std::string& gamePlayId, bool answered) {
    auto it = std::find(_inFlight.begin(), _inFlight.end(), gamePlayId);
    if (it != _inFlight.end())
        _inFlight.erase(it);
    if (!answered || _parts.pendingCredits == nullptr)
        return;
    engine::Status dropped = _parts.pendingCredits->Drop(gamePlayId);
    if (!dropped.Ok())
        PlatformDebugConsole::PrintError("TokensManager: kept credit not dropped: " +
                                         dropped.Error());
}

void TokensManager::ResendPendingCredits() {
    if (_parts.pendingCredits == nullptr || _restAPI == nullptr || !CanRequestCredits())
        return;
    for (PendingCreditStore::Pending& pending :
         _parts.pendingCredits->ForUser(_parts.userData->UserID())) {
        if (std::find(_inFlight.begin(), _inFlight.end(), pending.gamePlayId) != _inFlight.end())
            continue;
        PlatformDebugConsole::Print("Sending again the kept credit of game play " +
                                    pending.gamePlayId);
        SendCredits(pending.records, false);
    }
}

void TokensManager::OnAddTokenSuccess(std::string_view /*data*/) {
    _prevRequestTokenDataArr.clear();
    PlatformDebugConsole::Print("OnAddTokenSuccess() Clearing _prevRequestTokenDataArr ");
    if (_parts.cheatDetector != nullptr)
        _parts.cheatDetector->OnCreditResult(true);
    if (_parts.analytics != nullptr)
        _parts.analytics->RecordEarnedFirstToken();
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
        AddTokenFailedData failed;
        auto read = engine::JsonRecordReader::Read(responseData, failed);
        if (!read.Ok()) {
            PlatformDebugConsole::PrintError("Error = " + read.Error() + ", ");
        } else if (!failed.error.code.empty() && _parts.facade != nullptr &&
                   _parts.facade->GetSystemManager() != nullptr) {
            _parts.facade->GetSystemManager()->HandleAddTokenError(failed);
        }
    }
    if (_parts.facade != nullptr)
        _parts.facade->OnAddTokenFailed();
    if (_parts.cheatDetector != nullptr)
        _parts.cheatDetector->OnCreditResult(false);
}

void TokensManager::CheckFailedTokensOnExpireAndRewardTokens() {
    ResendPendingCredits();
    if (_prevRequestTokenDataArr.empty() || !_addTokensFailedFromExpiredToken)
        return;
    _addTokensFailedFromExpiredToken = false;
    if (!CanRequestCredits())
        return;
    PlatformDebugConsole::Print("Processing the kept token request of " +
                                std::to_string(_prevRequestTokenDataArr.size()) + " records");
    SendCredits(_prevRequestTokenDataArr, true);
}

void TokensManager::SpendTokens(int32_t itemIndex) {
    KAVOPlatformManager* facade = _parts.facade;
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
    if (_restAPI == nullptr)
        return;
    _restAPI->SpendKavoTokens(
        spend, [this](std::string_view body) { OnSpendTokensSuccess(body); },
        [this](std::string_view body) { OnSpendTokensFailed(body); });
}

void TokensManager::OnSpendTokensSuccess(std::string_view /*data*/) {
    if (_parts.facade != nullptr)
        _parts.facade->OnSpendTokensSuccess();
}

void TokensManager::OnSpendTokensFailed(std::string_view /*data*/) {
    if (_parts.facade != nullptr)
        _parts.facade->OnSpendTokensFailed();
}

void TokensManager::ClaimStreakTokens() {
    if (_parts.streaks == nullptr || _parts.facade == nullptr)
        return;
    const std::string& product = _parts.facade->GetAppProductName();
    if (!_parts.streaks->HasPendingAward(product) ||
        _parts.streaks->GetPendingAward(product) <= 0 || _restAPI == nullptr)
        return;
    _restAPI->ClaimUserStreaks(
        ClaimStreakBody{product},
        [this](std::string_view body) { OnClaimStreakTokensSuccess(body); },
        [this](std::string_view body) { OnClaimStreakTokensFailed(body); });
}

void TokensManager::OnClaimStreakTokensSuccess(std::string_view data) {
    PlatformDebugConsole::Print("OnClaimStreakTokensSuccess data " + std::string(data));
}

void TokensManager::OnClaimStreakTokensFailed(std::string_view data) {
    PlatformDebugConsole::Print("OnClaimStreakTokensFailed data " + std::string(data));
}

}  // namespace kavo
