#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "platform/core/AdPlacementType.h"
#include "platform/core/AdUnit.h"
#include "platform/core/AdUnitChoice.h"
#include "platform/core/Collaborator.h"
#include "platform/core/GameProductData.h"
#include "platform/core/GameStates.h"
#include "platform/core/HandlerSlot.h"
#include "platform/core/PlatformFacade.h"

namespace engine {
class Canvas;
class EventSystem;
class GameObject;
}  // namespace engine

namespace kavo {

// The one component through which a game talks to the KAVO platform. It holds the product
// settings, loads the platform, forwards the game's reports to the platform facade and hands
// the platform's replies back through the static handler slots below.
//
// The facade is made by the platform template given at construction, as a child of the
// connector's object, when the game loads the platform. Without a template (a build without
// the platform) every operation reaches nothing and every question answers no: no ad is ever
// ready, so a game ends without one. Main thread only.
class KAVOPlatformGameConnector : public engine::Component {
  public:
    using Action = std::function<void()>;
    using LanguageAction = std::function<void(const std::string&)>;
    using InteractionAction = std::function<void(bool)>;
    // Builds the platform under `parent` and returns its facade, which lives as long as
    // `parent`; null when the platform cannot be built.
    using PlatformTemplate = std::function<PlatformFacade*(engine::GameObject& parent)>;

    // The product settings, set with the scene.
    struct Settings {
        std::string productName;
        std::string gameName;
        std::string scoreEvent;
        std::string interstitialEvent;
        std::string spendEvent;
        std::string androidPackage;
        std::string iosPackage;
        std::string androidAdKey;
        std::string iosAdKey;
        std::string anyBrainGameKey;
        std::string anyBrainGameSecret;
        bool enableInterstitials = true;
        bool enableRewardVideos = true;
        AdUnitChoice adUnitOnGameOver = AdUnitChoice::INTERSTITIAL_ONLY;
        AdUnitChoice adUnitOnSecondChances = AdUnitChoice::REWARDVIDEO_ONLY;
        AdUnitChoice adUnitOnMidGame = AdUnitChoice::INTERSTITIAL_ONLY;
        AdUnitChoice adUnitOnLevelComplete = AdUnitChoice::INTERSTITIAL_ONLY;
        AdUnitChoice adUnitOnGameRewards = AdUnitChoice::REWARDVIDEO_ONLY;
        bool adjustCameraProperties = false;
        float platformCameraDepth = 0.0f;
        engine::Color platformButtonColor = engine::Color::White();
    };

    explicit KAVOPlatformGameConnector(Settings settings, PlatformTemplate platformTemplate = {});

    // The game's input event system, handed to the platform when it loads (may stay null).
    void SetGameEventSystem(engine::EventSystem* eventSystem) { _gameEventSystem = eventSystem; }

    // --- Operations of the game ---

    // Builds the platform (once) and starts it. The three actions go to the slots
    // OnPlatformOpened, OnPlatformClosed and OnPauseButtonClicked; the ad and spend slots
    // are emptied; the language and interaction handlers (either may be empty) are stored.
    void LoadPlatform(const std::vector<engine::Canvas*>& cameras, Action onPlatformOpened,
                      Action onPlatformClosed, Action onPauseBtnClicked,
                      LanguageAction onLocalizationChange,
                      InteractionAction onGameInteractionsAllowed);
    void SetPlatformButtonColor(engine::Color color);
    void StartNewGamePlay(int32_t level);
    void UpdateGameData(float gamePlayTime, int64_t gameScore);
    void UpdateGameData(float gamePlayTime, float gameScorePercent);
    void EndCurrentGamePlay(float finalGameTime, int64_t finalGameScore, bool prepareToShowAds,
                            GameStates nextGameState, int32_t level);
    void EndCurrentGamePlay(float finalGameTime, float finalGameScorePercent, bool prepareToShowAds,
                            GameStates nextGameState, int32_t level);
    void UpdateGameState(GameStates nextGameState);

    // Whether an ad of the placement can be shown now; false without the platform.
    bool IsGameOverAdReady();
    bool IsSecondChancesAdReady();
    bool IsMidGameAdReady();
    bool IsLevelCompleteAdReady();
    bool IsInGameRewardAdReady();

    // Replaces the slots OnAdClosed, OnAdFailedToShow and OnAdRewardSuccess with the three
    // handlers (an empty one clears its slot), then plays the placement's ad.
    void ShowAd(AdPlacementType adPlacementType, bool awardScoreTokens, Action onAdClosed,
                Action onAdFailure, Action onAdRewardSuccess);
    void ShowGameOverAd(bool awardScoreTokens, Action onAdClosed, Action onAdFailure,
                        Action onAdRewardSuccess);
    void ShowSecondChanceAd(bool awardScoreTokens, Action onAdClosed, Action onAdFailure,
                            Action onAdRewardSuccess);
    void ShowMidGameAd(bool awardScoreTokens, Action onAdClosed, Action onAdFailure,
                       Action onAdRewardSuccess);
    void ShowLevelCompleteAd(bool awardScoreTokens, Action onAdClosed, Action onAdFailure,
                             Action onAdRewardSuccess);
    void ShowInGameRewardAd(bool awardScoreTokens, Action onAdClosed, Action onAdFailure,
                            Action onAdRewardSuccess);

    // Replaces OnSpendTokensComplete and OnSpendTokensFailed, then asks to spend.
    void SpendTokens(Action onSuccess, Action onFailure, int32_t itemIndex);
    bool CanSpendTokens(int32_t itemIndex);
    int32_t GetSpendEventTokenAmount(int32_t itemIndex);
    // Whether a user is signed in; false without the platform.
    bool UserIsValid();
    // The user's language code; "en" without the platform.
    std::string GetUserCurrentLanguageCode();

    // --- Callbacks of the platform ---

    void OnPlatformHasOpened();
    void OnPlatformHasClosed();
    void OnPauseButtonWasClicked();
    void OnAdClosedEvent(AdPlacementType placement, AdUnit unit, AdUnitChoice adMode);
    void OnAdRewardSuccessEvent(AdPlacementType placement, AdUnit unit, AdUnitChoice adMode);
    void OnAdFailedToShowEvent(AdPlacementType placement, AdUnit unit, AdUnitChoice adMode);
    void OnSpendTokenComplete();
    void OnSpendTokenFailed();
    // The back end credited tokens to the user, or a play-streak reward was claimed: the
    // game may let the player hear it.
    void OnTokensCreditedEvent();
    void OnStreakTokensClaimedEvent();
    void OnLocalizationLanguageChange(const std::string& languageCode);
    void ChangeGameInteractionsAllowed(bool allowed);

    // --- Handler slots, one set for the whole app ---

    static inline HandlerSlot<> OnPlatformOpened;
    static inline HandlerSlot<> OnPlatformClosed;
    static inline HandlerSlot<> OnPauseButtonClicked;
    static inline HandlerSlot<> OnAdClosed;
    static inline HandlerSlot<> OnAdRewardSuccess;
    static inline HandlerSlot<> OnAdFailedToShow;
    static inline HandlerSlot<> OnSpendTokensComplete;
    static inline HandlerSlot<> OnSpendTokensFailed;
    static inline HandlerSlot<> OnTokensCredited;
    static inline HandlerSlot<> OnStreakTokensClaimed;
    static inline HandlerSlot<const std::string&> OnLocalizationChange;
    static inline HandlerSlot<bool> OnGameInteractionsAllowed;
    // Empties every slot.
    static void ClearHandlers();

    // The product data built from the settings.
    GameProductData ProductData() const;
    const Settings& GetSettings() const { return _settings; }
    // The facade, once the platform is loaded; null without the platform.
    PlatformFacade* Platform() const { return _platform.get(); }

  protected:
    // The handlers point into the scene that is going away: every slot is emptied.
    void OnDestroy() override;

  private:
    Settings _settings;
    PlatformTemplate _platformTemplate;
    Collaborator<PlatformFacade> _platform;
    engine::EventSystem* _gameEventSystem = nullptr;
};

}  // namespace kavo
