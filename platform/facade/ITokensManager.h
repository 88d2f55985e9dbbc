#pragma once

#include <cstdint>

namespace kavo {

class RESTAPIConnector;

// What the platform facade asks of the tokens manager, which turns what the game reports
// about a game play into credit requests.
class ITokensManager {
  public:
    virtual ~ITokensManager() = default;

    // Once, while the facade takes in the product data; `restAPI` may be null.
    virtual void Initialize(RESTAPIConnector* restAPI) = 0;
    // The game started a game: a new game play ID when one is needed.
    virtual void NewGameStarted() = 0;
    // Each frame while a game is played: adds the frame's duration to the game play.
    virtual void UpdateGameTime(float deltaTime) = 0;
    // The game's latest elapsed time and score.
    virtual void UpdateGameData(float gamePlayTime, int64_t gameScore) = 0;
    virtual void GameOver(int64_t finalScore, int32_t level) = 0;
    // Captures (false) or clears (true) the values of the next credit request.
    virtual void SetTokenRequestValues(bool toDefault) = 0;
    // An ad that was to award the game's tokens completed: requests them.
    virtual void RewardUserTokensForGameSession(bool rewardForWatchingAD) = 0;
    // The sign-in token was renewed: resends a credit refused for an expired token.
    virtual void CheckFailedTokensOnExpireAndRewardTokens() = 0;
    virtual void SpendTokens(int32_t itemIndex) = 0;
    // The start-up sequence of a signed-in member has finished: sends again the credit
    // requests of this user kept from earlier (also from an earlier run) that got no answer.
    virtual void SendKeptCredits() = 0;

    // The most score tokens one game play can earn.
    virtual int32_t MaxTokensPerGame() const = 0;
    virtual void MaxTokensPerGame(int32_t max) = 0;
    // The elapsed seconds the game reported last.
    virtual float LastRecordedGamePlayTime() const = 0;
};

}  // namespace kavo
