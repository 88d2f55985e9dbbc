#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Collaborator.h"
#include "platform/economy/PendingCreditStore.h"
#include "platform/facade/GamePlayTracker.h"
#include "platform/facade/ITokensManager.h"
#include "platform/facade/LevelGameCompletedData.h"
#include "platform/rest/AddTokensData.h"

namespace kavo {

class AnalyticEvents;
struct CallFailure;
class ICheatDetector;
class IPendingStreakAward;
class KAVOPlatformManager;
class ProtectedPreferences;
class UserAccountData;

// Turns what the game reports about a game play (score, elapsed time, level) into credit
// requests to the back end. Tokens are never added here: the back end credits them and the
// response handler copies the new balances into the account record. Each game play is
// credited at most once per run; the last request is kept so that it can be sent once more
// after the sign-in token was renewed. Also spends tokens on a spend event and claims the
// pending play-streak reward.
//
// Owns the game play tracker and the per-level archive of maximum-score games. Every
// collaborator may be null and must outlive it. Main thread only.
class TokensManager final : public ITokensManager {
  public:
    // The most score tokens one game play earns until the score event's maximum arrives.
    static constexpr int32_t kDefaultMaxTokensPerGame = 100;

    // Starts with no game play awarded and the tracker initialised.
    TokensManager(const engine::StorageKeys& keys, ProtectedPreferences& prefs);

    // --- Wiring (each may be null) ---
    void SetFacade(KAVOPlatformManager* facade) { _parts.facade = facade; }
    void SetUserData(UserAccountData* userData) { _parts.userData = userData; }
    void SetCheatDetector(ICheatDetector* cheatDetector) { _parts.cheatDetector = cheatDetector; }
    void SetStreaks(const IPendingStreakAward* streaks) { _parts.streaks = streaks; }
    void SetAnalytics(AnalyticEvents* analytics) { _parts.analytics = analytics; }
    // Credit requests that got no answer, kept until the back end answers them.
    void SetPendingCredits(PendingCreditStore* pendingCredits) {
        _parts.pendingCredits = pendingCredits;
    }

    // Also sends again the credit requests kept from an earlier run.
    void Initialize(RESTAPIConnector* restAPI) override;
    void NewGameStarted() override;
    void UpdateGameTime(float deltaTime) override;
    void UpdateGameData(float gamePlayTime, int64_t gameScore) override;
    void GameOver(int64_t finalScore, int32_t level) override;
    void SetTokenRequestValues(bool toDefault) override;
    void RewardUserTokensForGameSession(bool rewardForWatchingAD) override;
    void CheckFailedTokensOnExpireAndRewardTokens() override;
    void SpendTokens(int32_t itemIndex) override;
    void SendKeptCredits() override { ResendPendingCredits(); }
    // Claims the product's pending streak reward, once: the claim is kept until the back end
    // answers it and sent again like a credit; while one is unanswered, pressing again sends
    // that same claim instead of a new one.
    void ClaimStreakTokens();
    // The connection to the back end is back: sends the kept credit requests again.
    void OnConnectionBack() { ResendPendingCredits(); }

    int32_t MaxTokensPerGame() const override { return _maxTokensPerGame; }
    void MaxTokensPerGame(int32_t max) override { _maxTokensPerGame = max; }
    void SetMaxScoreTokens(int32_t max) { _maxTokensPerGame = max; }
    float LastRecordedGamePlayTime() const override { return _lastRecordedGamePlayTime; }

    // A new game play (fresh ID, time and score 0).
    void StartNewGamePlaySession();
    // A new game play with the request values cleared.
    void PrepareNewPlaySession();

    // Replies to the requests.
    void OnAddTokenSuccess(std::string_view data);
    void OnAddTokenFailed(std::string_view responseData);
    void OnSpendTokensSuccess(std::string_view data);
    void OnSpendTokensFailed(std::string_view data);
    void OnClaimStreakTokensSuccess(std::string_view data);
    void OnClaimStreakTokensFailed(std::string_view data);

    // The score of the current game not yet awarded.
    int64_t IntervalScore() const;
    int64_t TokenRequestGamePlayScore() const { return _tokenRequestGamePlayScore; }
    int64_t TokenRequestGamePlayTime() const { return _tokenRequestGamePlayTime; }
    const std::string& TokenRequestGamePlayID() const { return _tokenRequestGamePlayID; }
    const std::vector<AddTokensData>& PrevRequestTokenData() const {
        return _prevRequestTokenDataArr;
    }
    bool AddTokensFailedFromExpiredToken() const { return _addTokensFailedFromExpiredToken; }
    const std::vector<std::string>& SessionGamePlayIDs() const { return _sessionGamePlayIDs; }
    GamePlayTracker& Tracker() { return _gamePlayTracker; }
    LevelGameCompletedData& LevelArchive() { return _levelGameCompletedData; }

    // The tokens the score earns, the repeat reduction of maximum-score games of a level
    // applied (which records one more such game for the level). Single precision throughout,
    // so the amounts match those the game has always earned.
    int64_t ScoreTokens(int64_t score, float factor);

  private:
    using ResponseCallback = std::function<void(std::string_view)>;
    using FailureCallback = std::function<void(const CallFailure&)>;

    // What the end of a credit request means for the request kept on the device.
    enum class CreditOutcome {
        // No answer from the back end: kept, and sent again when the connection is back or
        // at the next start.
        NoAnswer,
        // The back end answered it (credited, already credited, or refused with its code):
        // dropped.
        Answered,
        // Refused for the sign-in token: kept, and sent again once the token was renewed.
        SignIn,
    };
    static CreditOutcome ClassifyFailure(const CallFailure& failure);

    bool CanRequestCredits() const;
    // Sends every kept credit request of the user that is not already on its way (nor held
    // back until the sign-in is renewed).
    void ResendPendingCredits();
    // Keeps (when `keep`) and sends the records of one game play, unless a request of that
    // game play is already on its way. `keep` false: sent again from the table.
    void SendCredits(std::vector<AddTokensData> records, bool keep);
    // The request of the game play has ended: forgets the kept one once the back end has
    // answered it, and holds it back until the renewal when refused for the sign-in token.
    void Settle(const std::string& gamePlayId, CreditOutcome outcome);
    // A refused credit request that is not about the sign-in token: its error code (when the
    // body carries one) goes to the system manager, which may switch earning off.
    void HandleCreditRefusal(std::string_view responseData);
    bool InFlight(const std::string& gamePlayId) const;
    using PendingClaim = PendingCreditStore::PendingClaim;
    void SendClaim(const PendingClaim& claim);
    void SettleClaim(const std::string& claimId, CreditOutcome outcome);
    void ResendPendingClaims();
    bool ClaimInFlight(std::string_view productName) const;
    bool AwaitingRenewal(const std::string& gamePlayId) const;

    // What the setters wire.
    struct Collaborators {
        Collaborator<KAVOPlatformManager> facade;
        Collaborator<UserAccountData> userData;
        Collaborator<ICheatDetector> cheatDetector;
        Collaborator<const IPendingStreakAward> streaks;
        Collaborator<AnalyticEvents> analytics;
        Collaborator<PendingCreditStore> pendingCredits;
    };

    Collaborators _parts;
    GamePlayTracker _gamePlayTracker;
    LevelGameCompletedData _levelGameCompletedData;
    RESTAPIConnector* _restAPI = nullptr;
    int32_t _maxTokensPerGame = kDefaultMaxTokensPerGame;
    bool _initialized = false;
    std::vector<std::string> _sessionGamePlayIDs;
    int64_t _curUserScore = 0;
    std::vector<int64_t> _awardedGamePlayScores;
    std::vector<AddTokensData> _prevRequestTokenDataArr;
    bool _addTokensFailedFromExpiredToken = false;
    float _lastRecordedGamePlayTime = 0.0f;
    int64_t _tokenRequestGamePlayTime = 0;
    int64_t _tokenRequestGamePlayScore = 0;
    std::string _tokenRequestGamePlayID;
    int32_t _curGameLevel = 0;
    // Game play IDs of credit requests sent and not yet answered.
    std::vector<std::string> _inFlight;
    // Game play IDs of kept requests refused for the sign-in token in this run; sent again
    // only once the token has been renewed.
    std::vector<std::string> _awaitingRenewal;
    // Streak claims sent and not yet answered, and kept ones refused for the sign-in token.
    std::vector<PendingClaim> _claimsInFlight;
    std::vector<std::string> _claimsAwaitingRenewal;
};

}  // namespace kavo
