#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/services/DateTime.h"
#include "engine/services/Result.h"
#include "platform/core/AdPlacementType.h"
#include "platform/core/AdUnit.h"
#include "platform/core/AdUnitChoice.h"
#include "platform/core/Collaborator.h"
#include "platform/core/GameProductData.h"
#include "platform/core/GameStates.h"
#include "platform/core/PlatformFacade.h"
#include "platform/facade/PanelTypes.h"
#include "platform/rest/IKAVOPlatformManager.h"

namespace engine {
class Canvas;
class EventSystem;
class Scene;
}  // namespace engine

namespace kavo {

class AnyBrainController;
class CameraManager;
class EventSystemController;
class IAdManager;
class IAuthenticationManager;
class IAuthServiceStatus;
class IPlatformAnalyticEvents;
class IPlatformBalanceDataManager;
class IPlatformPanelManager;
class IPlatformUIController;
class IPopUpManager;
class ITokenEventsManager;
class ITokensManager;
class KAVOPlatformGameConnector;
class RESTAPIConnector;
class SystemManager;
class UserAccountData;
struct ProductInfo;

// The platform facade: the one component through which the game (by way of its connector)
// and the platform's managers reach each other. It takes in the product data, tracks the
// game's state and play time, routes ads and spending, runs the start-up sequence once the
// user is known, signs out, and re-checks the back end when the app returns from the
// background.
//
// The start-up sequence, each step after the previous one's reply (a step whose sender is
// missing waits; a skipped step moves on at once):
//   0 product information, 1 system status, 2 token event data (these three only for a user
//   with a back-end ID), 3 the ad SDK, 4 cross-promotion data, 5 the end.
// A member starts it at once; a guest after two seconds of play; an unknown user waits (a
// platform without an authentication manager takes the user for a guest).
//
// The managers are wired by the platform prefab through the setters below; every one of them
// may be missing (see Collaborator), and each operation that needs a missing one does what is
// left of it. None is owned: each must outlive the facade or be unset first. The facade lives as
// long as the scene. Main thread only.
class KAVOPlatformManager : public engine::Component,
                            public PlatformFacade,
                            public IKAVOPlatformManager {
  public:
    // The depth that means "no platform camera depth was given".
    static constexpr float kNoCameraDepth = -1e9f;

    // The scene's facade: the registered one, else the first in the scene, else a new object
    // "KAVOPlatformManager" holding a new facade.
    static KAVOPlatformManager& Instance(engine::Scene& scene);

    // --- Wiring (each may be null) ---
    void SetAdManager(IAdManager* adManager) { _adManager = adManager; }
    void SetTokensManager(ITokensManager* tokensManager) { _tokensManager = tokensManager; }
    void SetTokenEventsManager(ITokenEventsManager* manager) { _tokenEventsManager = manager; }
    void SetAnyBrainController(AnyBrainController* controller) { _anyBrainController = controller; }
    void SetRestAPI(RESTAPIConnector* restAPI) { _restAPI = restAPI; }
    void SetUserData(UserAccountData* userData) { _userData = userData; }
    void SetPanelManager(IPlatformPanelManager* panelManager) { _panelManager = panelManager; }
    void SetPopUpManager(IPopUpManager* popUpManager) { _popUpManager = popUpManager; }
    void SetCameraManager(CameraManager* cameraManager) { _cameraManager = cameraManager; }
    void SetPlatformUIController(IPlatformUIController* controller) {
        _platformUIController = controller;
    }
    void SetSystemManager(SystemManager* systemManager) { _systemManager = systemManager; }
    void SetAuthenticationManager(IAuthenticationManager* manager) {
        _authenticationManager = manager;
    }
    void SetAuthServiceStatus(IAuthServiceStatus* status) { _authServiceStatus = status; }
    void SetAnalytics(IPlatformAnalyticEvents* analytics) { _analytics = analytics; }
    // The analytics entry point; null until set.
    IPlatformAnalyticEvents* Analytics() const { return _analytics.get(); }
    void SetBalanceDataManager(IPlatformBalanceDataManager* balance) {
        _balanceDataManager = balance;
    }
    void SetEventSystemController(EventSystemController* controller) {
        _eventSystemController = controller;
    }
    // The app's version text (compared with the oldest version the back end accepts).
    void SetAppVersion(std::string appVersion) { _appVersion = std::move(appVersion); }

    // --- Loading ---

    // Once: takes in the product data, hands a non-empty canvas list to the camera manager,
    // keeps the game's event system, shows the after-game holder and allows the game's input.
    // Later calls change nothing. `gameConnector` must outlive the facade.
    void LoadPlatform(const std::vector<engine::Canvas*>& cameras, const GameProductData& gpData,
                      KAVOPlatformGameConnector& gameConnector,
                      engine::EventSystem* gameEventSystem) override;
    // The settings, the last user's stored values and the managers' start (nothing once
    // loaded).
    void InitializeProuctData(const GameProductData& gpData);
    // Asks for the platform's layers to be stacked at this depth.
    void SetCameraVariables(float platformCameraDepth) override;
    void SetPlatformButtonColor(engine::Color color) override;

    // --- The game ---

    void StartNewGame(int32_t level) override;
    // A time equal to the last one reported means the game is not running (paused).
    void UpdateGameData(float gamePlayTime, int64_t gameScore) override;
    // The score as a fraction (0 to 1) of the most tokens a game can earn; above 1 ignored.
    void UpdateGameData(float gamePlayTime, float gameScorePercent) override;
    // Ends the game; nothing is credited until an ad asked to award the tokens completes.
    void EndGame(float finalGameTime, int64_t finalGameScore, bool prepareToShowAds, int32_t level,
                 GameStates nextGameState) override;
    void EndGame(float finalGameTime, float finalGameScorePercent, bool prepareToShowAds,
                 int32_t level, GameStates nextGameState) override;
    void OnGameStateChange(GameStates nextGameState) override;
    // Opens the cross-promotion after a game (only in GameOver); while it is open the game
    // takes no input.
    void ShowAfterGamePlayUI();
    void OnCrossPromoClosed();
    void CloseCrossPromo();

    // --- Ads ---

    // Whether the placement's ad can be shown now; every question is recorded.
    bool IsAdReady(AdPlacementType placement) override;
    // Plays the placement's ad; with awardScoreTokens the game's tokens are credited once it
    // completes. When no ad can be shown the game hears of the failure at once.
    void ShowAd(AdPlacementType placement, bool awardScoreTokens) override;
    // Outcomes from the mediation.
    void OnAdClosed(AdUnit adUnit);
    void OnAdRewardSuccess(AdUnit adUnit);
    void OnAdFailedToPlay(AdUnit adUnit);
    // The choice of ad unit configured for the placement.
    AdUnitChoice AdUnitChoiceForPlacement(AdPlacementType placement) const;

    // --- Spending and the user ---

    // A signed-in user: an account record whose user is a member, verified or not.
    bool UserIsAMember() override;
    bool CanSpendTokens(int32_t itemIndex) override;
    // For a member, asks the tokens manager to spend; otherwise the game hears at once that
    // the spend failed.
    void SpendTokens(int32_t itemIndex) override;
    void OnSpendTokensSuccess();
    void OnSpendTokensFailed();
    int32_t GetSpendEventTokenAmount(int32_t itemIndex) override;
    std::string GetSpendEventTokenName(int32_t itemIndex) const;
    int64_t GetUserRefersOthersTokenAmount() const;
    int64_t GetUserReferredTokenAmount() const;
    void OnScoreEventMaxReceived(int32_t max);
    void OnAddTokenFailed() {}
    // Tokens were credited, or a streak reward claimed: the game hears of it.
    void OnTokensCredited();
    void OnStreakTokensClaimed();
    // The sign-in token was renewed: credits refused for an expired token are sent again.
    void OnReAuthenticationSuccess();
    // The account record's language code; "en" without a record.
    std::string GetUserCurrentLanguageCode() override;
    void OnLocalizationLanguageChange(const std::string& languageCode);
    // Clears the account and balance data; the panels log out towards destPanel.
    void LogoutUser(PanelTypes destPanel);
    void LogoutUser() override { LogoutUser(PanelTypes::None); }

    // --- Platform panels ---

    void CallOnPlatformPanelsOpens();
    void CallOnPlatformPanelsClosed();
    void CallOnPauseButtonClicked();

    // --- Start-up ---

    bool NeedToRunSDKAndDataInitialization() const;
    // Advances the start-up sequence; every step's reply calls it.
    void CheckSDKAndDataInitComplete();
    // A user signed in to the back end: the sequence runs again for the member.
    void ResetInitialization();
    // Applies product information from the back end: the score factor and the version gate.
    // Fails, changing nothing more, when the required version does not read.
    engine::Status SetProductInfoFromDB(const ProductInfo& appProdInfo);
    int32_t SDKDataInitCount() const { return _sdkDataInitCount; }

    // --- Pot and clock ---

    // Local date-times of the current pot; the minimum date without a system manager.
    engine::DateTime PotStartDateTime();
    engine::DateTime PotEndDateTime();
    bool ErrorWithPotTime() const;
    bool CanEarnActiveCredits() const;
    // Once per run: the device-time error pop-up.
    void ShowDeviceTimeErrorMessage();

    // --- Getters ---

    const std::string& GetAppProductName() const { return _productName; }
    const std::string& GetGameName() const { return _gameName; }
    const std::string& ScoreEventName() const { return _scoreEventName; }
    const std::string& InterstitialEventName() const { return _interstitialEvent; }
    const std::string& SpendEventName() const { return _spendEventName; }
    const std::string& GetAppVersionNum() const { return _appVersion; }
    const std::string& AndroidAppPackage() const { return _androidAppPackage; }
    const std::string& AppleAppPackage() const { return _iosAppPackage; }
    const std::string& IronSourceAndroidAdKey() const { return _androidAppAdKey; }
    const std::string& IronSourceAppleAdKey() const { return _iosAppAdKey; }
    float ScoreEventFactor() const { return _scoreEventFactor; }
    bool PlayingGame() const { return _playingGame; }
    bool AppVersionOK() const { return _appVersionOK; }
    bool IsInitialized() const { return _initialized; }
    GameStates CurrentGameState() const { return _currentGameState; }
    AdPlacementType CurrentAdPlacementRequest() const { return _curAdPlacementRequest; }
    bool AdRequested() const { return _adRequested; }
    float PlatformCameraDepth() const { return _platformCameraDepth; }
    SystemManager* GetSystemManager() const { return _systemManager.get(); }
    IAuthenticationManager* GetAuthenticationManager() const {
        return _authenticationManager.get();
    }
    UserAccountData* GetUserData() const { return _userData.get(); }
    RESTAPIConnector* GetRestAPI() const { return _restAPI.get(); }
    IPlatformPanelManager* GetPanelManager() const { return _panelManager.get(); }
    IPopUpManager* GetPopUpManager() const { return _popUpManager.get(); }
    KAVOPlatformGameConnector* GameConnector() const { return _kavoGameConnector.get(); }

    // Read and written by the balance panel.
    bool _latestTransactionsInteractionAllowed = false;
    bool UsesInterstitials = false;
    bool UsesRewardedVideos = false;
    bool AdjustPlatformCameras = false;
    bool SDKAndDataInitializationComplete = false;
    bool ShownDeviceTimeErrorMessage = false;
    AdUnitChoice AdUnitChoiceOnGameOver = AdUnitChoice::INTERSTITIAL_ONLY;
    AdUnitChoice AdUnitChoiceOnSecondChances = AdUnitChoice::INTERSTITIAL_ONLY;
    AdUnitChoice AdUnitChoiceOnLevelComplete = AdUnitChoice::INTERSTITIAL_ONLY;
    AdUnitChoice AdUnitChoiceOnMidGame = AdUnitChoice::INTERSTITIAL_ONLY;
    AdUnitChoice AdUnitChoiceOnGameRewards = AdUnitChoice::INTERSTITIAL_ONLY;

  protected:
    void Awake() override;
    // The per-frame trigger: the automatic sign-in, the game play's time, the start of the
    // start-up sequence.
    void Update() override;
    // The return from the background re-checks the back end.
    void OnApplicationPause(bool paused) override;

  private:
    // The step of the sequence numbered by the count.
    void CompleteDataAndSDKInitialization();
    // Runs one step for a user with or without a back-end ID; true when it was skipped and
    // the next one follows at once.
    bool RunInitStep(int32_t step, bool hasBackEndID);
    void OnApplicationResumed();
    // The unit a placement would play, for a failure report.
    AdUnit AdUnitForFailure(AdPlacementType placement) const;
    // The game event with its level, when the level is not 0.
    void RecordGameEvent(std::string_view eventName, int32_t level);

    bool _initialized = false;
    std::string _productName;
    std::string _gameName;
    std::string _scoreEventName;
    std::string _interstitialEvent;
    std::string _spendEventName;
    std::string _appVersion;
    std::string _androidAppPackage;
    std::string _iosAppPackage;
    std::string _androidAppAdKey;
    std::string _iosAppAdKey;
    bool _appVersionOK = true;
    bool _alreadyToldUserToUpdate = false;
    float _scoreEventFactor = 1.0f;
    bool _adRequested = false;
    bool _awardTokensOnAdComplete = false;
    bool _playingGame = false;
    // The elapsed time the game reported last (the guest rule of the start-up sequence).
    float _lastReportedGameTime = 0.0f;
    Collaborator<KAVOPlatformGameConnector> _kavoGameConnector;

    Collaborator<IAdManager> _adManager;
    Collaborator<ITokensManager> _tokensManager;
    Collaborator<ITokenEventsManager> _tokenEventsManager;
    Collaborator<AnyBrainController> _anyBrainController;
    Collaborator<RESTAPIConnector> _restAPI;
    Collaborator<UserAccountData> _userData;
    Collaborator<IPlatformPanelManager> _panelManager;
    Collaborator<IPopUpManager> _popUpManager;
    Collaborator<CameraManager> _cameraManager;
    Collaborator<IPlatformUIController> _platformUIController;
    Collaborator<SystemManager> _systemManager;
    Collaborator<IAuthenticationManager> _authenticationManager;
    Collaborator<IAuthServiceStatus> _authServiceStatus;
    Collaborator<IPlatformAnalyticEvents> _analytics;
    Collaborator<IPlatformBalanceDataManager> _balanceDataManager;
    Collaborator<EventSystemController> _eventSystemController;
    engine::EventSystem* _gameEventSystem = nullptr;

    float _platformCameraDepth = kNoCameraDepth;
    int32_t _sdkDataInitCount = -1;
    // The placement of the last ad requested: the one playing, or the one that could not.
    AdPlacementType _curAdPlacementRequest = AdPlacementType::GAMEOVER;
    GameStates _currentGameState = GameStates::Loading;
};

}  // namespace kavo
