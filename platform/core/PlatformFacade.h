#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "platform/core/AdPlacementType.h"
#include "platform/core/GameProductData.h"
#include "platform/core/GameStates.h"

namespace engine {
class Canvas;
class EventSystem;
}  // namespace engine

namespace kavo {

class KAVOPlatformGameConnector;

// What the game connector forwards to: the platform facade (KAVOPlatformManager) as the
// connector sees it. The facade lives inside the platform's template object, which the
// connector creates as its own child when the game loads the platform; it lives as long as
// the scene. Main thread only.
class PlatformFacade {
  public:
    virtual ~PlatformFacade() = default;

    // Takes in the product data and starts the platform; nothing when already loaded.
    // `canvases` are the game's canvases (the platform draws above them); `connector` and
    // `gameEventSystem` outlive the facade.
    virtual void LoadPlatform(const std::vector<engine::Canvas*>& canvases,
                              const GameProductData& gpData,
                              KAVOPlatformGameConnector& gameConnector,
                              engine::EventSystem* gameEventSystem) = 0;
    // Whether the platform adjusts its canvases against the game's, and the depth it uses.
    virtual void SetCameraVariables(float platformCameraDepth) = 0;
    // Tints the platform's floating button.
    virtual void SetPlatformButtonColor(engine::Color color) = 0;

    virtual void StartNewGame(int32_t level) = 0;
    virtual void UpdateGameData(float gamePlayTime, int64_t gameScore) = 0;
    virtual void UpdateGameData(float gamePlayTime, float gameScorePercent) = 0;
    virtual void EndGame(float finalGameTime, int64_t finalGameScore, bool prepareToShowAds,
                         int32_t level, GameStates nextGameState) = 0;
    virtual void EndGame(float finalGameTime, float finalGameScorePercent, bool prepareToShowAds,
                         int32_t level, GameStates nextGameState) = 0;
    virtual void OnGameStateChange(GameStates nextGameState) = 0;

    // Whether an ad can be shown now at this placement.
    virtual bool IsAdReady(AdPlacementType placement) = 0;
    // Plays the placement's ad; `awardScoreTokens` credits the game's tokens once it completes.
    virtual void ShowAd(AdPlacementType placement, bool awardScoreTokens) = 0;

    virtual void SpendTokens(int32_t itemIndex) = 0;
    virtual bool CanSpendTokens(int32_t itemIndex) = 0;
    virtual int32_t GetSpendEventTokenAmount(int32_t itemIndex) = 0;
    // A signed-in user (verified or not).
    virtual bool UserIsAMember() = 0;
    virtual std::string GetUserCurrentLanguageCode() = 0;
};

}  // namespace kavo
