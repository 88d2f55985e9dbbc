#include "platform/facade/KAVOPlatformManager.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/services/StorageNumberText.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/DataHelper.h"
#include "platform/core/KAVOPlatformGameConnector.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/facade/AnyBrainController.h"
#include "platform/facade/CameraManager.h"
#include "platform/facade/EventSystemController.h"
#include "platform/facade/IAdManager.h"
#include "platform/facade/IAuthenticationManager.h"
#include "platform/facade/IPlatformAnalyticEvents.h"
#include "platform/facade/IPlatformBalanceDataManager.h"
#include "platform/facade/IPlatformPanelManager.h"
#include "platform/facade/IPlatformUIController.h"
#include "platform/facade/IPopUpManager.h"
#include "platform/facade/ITokenEventsManager.h"
#include "platform/facade/ITokensManager.h"
#include "platform/facade/SystemManager.h"
#include "platform/rest/ProductInfo.h"
#include "platform/rest/RESTAPIConnector.h"

namespace kavo {
namespace {

// How long a guest plays before the start-up sequence runs for them.
constexpr float kGuestPlaySecondsBeforeStartUp = 2.0f;

std::string_view TrueFalse(bool value) {
    return value ? "True" : "False";
}

std::string Number(float value) {
    return engine::StorageNumberText::Format(value);
}

// The fraction of the most tokens a game can earn, in whole tokens, rounded up.
int64_t ScoreFromFraction(float fraction, int32_t maxTokensPerGame) {
    float score = std::ceil(fraction * static_cast<float>(maxTokensPerGame));
    return score > 0.0f ? engine::Mathf::SaturatingToInt64(score) : 0;
}

}  // namespace

KAVOPlatformManager& KAVOPlatformManager::Instance(engine::Scene& scene) {
    return scene.Instance<KAVOPlatformManager>();
}

void KAVOPlatformManager::Awake() {
    scene().RegisterInstance<KAVOPlatformManager>(this);
}

// --- Loading ---

void KAVOPlatformManager::LoadPlatform(const std::vector<engine::Canvas*>& cameras,
                                       const GameProductData& gpData,
                                       KAVOPlatformGameConnector& gameConnector,
                                       engine::EventSystem* gameEventSystem) {
    if (_initialized)
        return;
    _kavoGameConnector = &gameConnector;
    InitializeProuctData(gpData);
    if (!cameras.empty() && _cameraManager != nullptr)
        _cameraManager->SetCameras(cameras);
    _gameEventSystem = gameEventSystem;
    if (_platformUIController != nullptr)
        _platformUIController->Init();
    _initialized = true;
    _kavoGameConnector->ChangeGameInteractionsAllowed(true);
}

void KAVOPlatformManager::InitializeProuctData(const GameProductData& gpData) {
    if (_initialized)
        return;
    _scoreEventFactor = 1.0f;
    _productName = gpData.ProductName();
    _gameName = gpData.GameName();
    _scoreEventName = gpData.ScoreEvent();
    _interstitialEvent = gpData.InterstitialEvent();
    _spendEventName = gpData.SpendEvent();
    _androidAppPackage = gpData.AndroidPackage();
    _iosAppPackage = gpData.IOSPackage();
    _androidAppAdKey = gpData.AndroidAdKey();
    _iosAppAdKey = gpData.IOSAdKey();
    UsesInterstitials = gpData.EnableInterstitials();
    UsesRewardedVideos = gpData.EnableRewardedVideos();
    AdUnitChoiceOnGameOver = gpData.AdUnitChoiceOnGameOver();
    AdUnitChoiceOnSecondChances = gpData.AdUnitChoiceOnSecondChances();
    AdUnitChoiceOnMidGame = gpData.AdUnitChoiceOnMidGame();
    AdUnitChoiceOnLevelComplete = gpData.AdUnitChoiceOnLevelComplete();
    AdUnitChoiceOnGameRewards = gpData.AdUnitChoiceOnGameRewards();
    if (_anyBrainController != nullptr)
        _anyBrainController->Configure(gpData.AnyBrainGameKey(), gpData.AnyBrainGameSecret());

    if (_userData != nullptr)
        _userData->LoadLastUserValues();
    if (_panelManager != nullptr)
        _panelManager->HidePlatformPauseButton();
    if (_tokensManager != nullptr)
        _tokensManager->Initialize(_restAPI);
    if (_userData != nullptr)
        _userData->userType(UserType::Unknown);
    if (_authenticationManager != nullptr)
        _authenticationManager->Initialize(_panelManager, _popUpManager, _restAPI);
    if (_analytics != nullptr) {
        _analytics->InitializeAnalytics();
        _analytics->RecordFirstLaunch();
    }
    if (_tokenEventsManager != nullptr) {
        std::vector<std::string> spendEvents;
        if (!_spendEventName.empty())
            spendEvents.push_back(_spendEventName);
        _tokenEventsManager->InitializeMainEvents(_restAPI, _scoreEventName, _interstitialEvent,
                                                  spendEvents);
    }
}

void KAVOPlatformManager::SetCameraVariables(float platformCameraDepth) {
    AdjustPlatformCameras = true;
    _platformCameraDepth = platformCameraDepth;
}

void KAVOPlatformManager::SetPlatformButtonColor(engine::Color color) {
    if (_panelManager != nullptr)
        _panelManager->SetPlatformButtonColor(color);
}

// --- The game ---

void KAVOPlatformManager::StartNewGame(int32_t level) {
    if (_tokensManager != nullptr)
        _tokensManager->NewGameStarted();
    _adRequested = false;
    if (_panelManager != nullptr)
        _panelManager->ShowPlatformPauseButton();
    RecordGameEvent("start_game", level);
    PlatformDebugConsole::Print("KavoPlatformManager StartNewGame()");
    OnGameStateChange(GameStates::Playing);
}

void KAVOPlatformManager::UpdateGameData(float gamePlayTime, int64_t gameScore) {
    _lastReportedGameTime = gamePlayTime;
    if (_tokensManager == nullptr)
        return;
    bool running = gamePlayTime != _tokensManager->LastRecordedGamePlayTime();
    if (running && _currentGameState != GameStates::Playing)
        OnGameStateChange(GameStates::Playing);
    _playingGame = running;
    _tokensManager->UpdateGameData(gamePlayTime, gameScore);
}

void KAVOPlatformManager::UpdateGameData(float gamePlayTime, float gameScorePercent) {
    if (!(gameScorePercent <= 1.0f) || _tokensManager == nullptr)
        return;
    UpdateGameData(gamePlayTime,
                   ScoreFromFraction(gameScorePercent, _tokensManager->MaxTokensPerGame()));
}

void KAVOPlatformManager::EndGame(float finalGameTime, int64_t finalGameScore,
                                  bool prepareToShowAds, int32_t level, GameStates nextGameState) {
    PlatformDebugConsole::Print("EndGame (final time = " + Number(finalGameTime) +
                                " score = " + std::to_string(finalGameScore) +
                                " for level = " + std::to_string(level) + ")");
    if (_tokensManager != nullptr)
        _tokensManager->GameOver(finalGameScore, level);
    if (prepareToShowAds) {
        if (_adManager != nullptr)
            _adManager->PrepareToShowAd(AdPlacementType::GAMEOVER);
        OnGameStateChange(nextGameState);
    } else {
        OnGameStateChange(nextGameState);
        ShowAfterGamePlayUI();
    }
    RecordGameEvent("end_game", level);
}

void KAVOPlatformManager::EndGame(float finalGameTime, float finalGameScorePercent,
                                  bool prepareToShowAds, int32_t level, GameStates nextGameState) {
    PlatformDebugConsole::Print("EndGame (final time = " + Number(finalGameTime) +
                                " finalScorePercent = " + Number(finalGameScorePercent) +
                                " for level = " + std::to_string(level) + ")");
    if (_tokensManager == nullptr || !(finalGameScorePercent <= 1.0f))
        return;
    EndGame(finalGameTime,
            ScoreFromFraction(finalGameScorePercent, _tokensManager->MaxTokensPerGame()),
            prepareToShowAds, level, nextGameState);
}

void KAVOPlatformManager::OnGameStateChange(GameStates nextGameState) {
    if (nextGameState == _currentGameState)
        return;
    _currentGameState = nextGameState;
    switch (nextGameState) {
        case GameStates::Playing:
            CloseCrossPromo();
            break;
        case GameStates::GameOver:
            _playingGame = false;
            if (_panelManager != nullptr)
                _panelManager->HidePlatformPauseButton();
            break;
        case GameStates::MapOrMenu:
            if (_panelManager != nullptr)
                _panelManager->HidePlatformPauseButton();
            CloseCrossPromo();
            break;
        case GameStates::Loading:
        case GameStates::Pause:
            break;
    }
}

void KAVOPlatformManager::ShowAfterGamePlayUI() {
    if (_platformUIController == nullptr || _currentGameState != GameStates::GameOver)
        return;
    _platformUIController->ShowAfterGamePlayOverlay([this] { OnCrossPromoClosed(); });
    if (_platformUIController->NonGameOverlayUIIsOpen() && _kavoGameConnector != nullptr)
        _kavoGameConnector->ChangeGameInteractionsAllowed(false);
}

void KAVOPlatformManager::OnCrossPromoClosed() {
    if (_kavoGameConnector != nullptr)
        _kavoGameConnector->ChangeGameInteractionsAllowed(true);
}

void KAVOPlatformManager::CloseCrossPromo() {
    if (_platformUIController != nullptr && _platformUIController->NonGameOverlayUIIsOpen())
        _platformUIController->CloseNonGameOverlayUI();
}

// --- Ads ---

bool KAVOPlatformManager::IsAdReady(AdPlacementType placement) {
    bool ready = _adManager != nullptr && _adManager->IsAdReady(placement);
    if (_analytics != nullptr)
        _analytics->RecordAdRequest(ready, placement);
    return ready;
}

void KAVOPlatformManager::ShowAd(AdPlacementType placement, bool awardScoreTokens) {
    PlatformDebugConsole::Print("KAVOPlatformManager:ShowAd()");
    bool ready = IsAdReady(placement);
    _awardTokensOnAdComplete = awardScoreTokens;
    if (awardScoreTokens && _tokensManager != nullptr)
        _tokensManager->SetTokenRequestValues(false);
    if (ready && _adManager != nullptr) {
        _curAdPlacementRequest = placement;
        _adRequested = true;
        _adManager->PlayAd(placement);
        return;
    }
    // The game waits for an outcome: with no ad to show, the failure is its answer.
    PlatformDebugConsole::Print(std::string("KAVOPlatformManager:ShowAd() adReady = ") +
                                std::string(TrueFalse(ready)) + " ableToPlay " +
                                std::string(TrueFalse(_adManager != nullptr)));
    OnAdFailedToPlay(AdUnitForFailure(placement));
}

AdUnit KAVOPlatformManager::AdUnitForFailure(AdPlacementType placement) const {
    if (_adManager != nullptr)
        return _adManager->GetCurrentAdUnitForPlacementType(placement);
    return AdUnitChoiceForPlacement(placement) == AdUnitChoice::REWARDVIDEO_ONLY
               ? AdUnit::REWARDVIDEO
               : AdUnit::INTERSTITIAL;
}

void KAVOPlatformManager::OnAdClosed(AdUnit adUnit) {
    PlatformDebugConsole::Print("KAVOPlatformManager:OnAdClosed() adUnit = " +
                                std::string(ToString(adUnit)));
    ShowAfterGamePlayUI();
    if (adUnit == AdUnit::INTERSTITIAL && _awardTokensOnAdComplete && _tokensManager != nullptr)
        _tokensManager->RewardUserTokensForGameSession(true);
    if (_kavoGameConnector != nullptr && _adManager != nullptr)
        _kavoGameConnector->OnAdClosedEvent(_curAdPlacementRequest, adUnit,
                                            AdUnitChoiceForPlacement(_curAdPlacementRequest));
    if (_analytics != nullptr)
        _analytics->RecordAdClosed(_curAdPlacementRequest, adUnit);
}

void KAVOPlatformManager::OnAdRewardSuccess(AdUnit adUnit) {
    PlatformDebugConsole::Print("KAVOPlatformManager:OnAdRewardSuccess() adUnit = " +
                                std::string(ToString(adUnit)));
    if (_awardTokensOnAdComplete && _tokensManager != nullptr)
        _tokensManager->RewardUserTokensForGameSession(true);
    if (_kavoGameConnector != nullptr)
        _kavoGameConnector->OnAdRewardSuccessEvent(
            _curAdPlacementRequest, adUnit, AdUnitChoiceForPlacement(_curAdPlacementRequest));
    if (_analytics != nullptr)
        _analytics->RecordAdSuccess(_curAdPlacementRequest, adUnit);
}

void KAVOPlatformManager::OnAdFailedToPlay(AdUnit adUnit) {
    PlatformDebugConsole::Print("KAVOPlatformManager:OnAdFailedToPlay() adUnit = " +
                                std::string(ToString(adUnit)));
    ShowAfterGamePlayUI();
    if (_kavoGameConnector != nullptr)
        _kavoGameConnector->OnAdFailedToShowEvent(_curAdPlacementRequest, adUnit,
                                                  AdUnitChoiceForPlacement(_curAdPlacementRequest));
    if (_adManager != nullptr)
        _adManager->UpdateNextAdUnit(_curAdPlacementRequest);
    if (_analytics != nullptr)
        _analytics->RecordAdFailed(_curAdPlacementRequest, adUnit);
}

AdUnitChoice KAVOPlatformManager::AdUnitChoiceForPlacement(AdPlacementType placement) const {
    switch (placement) {
        case AdPlacementType::GAMEOVER:
            return AdUnitChoiceOnGameOver;
        case AdPlacementType::TRYAGAIN:
            return AdUnitChoiceOnSecondChances;
        case AdPlacementType::MID_GAME:
            return AdUnitChoiceOnMidGame;
        case AdPlacementType::LEVEL_COMPLETE:
            return AdUnitChoiceOnLevelComplete;
        case AdPlacementType::INGAME_REWARD:
            return AdUnitChoiceOnGameRewards;
    }
    return AdUnitChoice::INTERSTITIAL_ONLY;
}

// --- Spending and the user ---

bool KAVOPlatformManager::UserIsAMember() {
    return _userData != nullptr && _userData->UserIsInSystem();
}

bool KAVOPlatformManager::CanSpendTokens(int32_t itemIndex) {
    return UserIsAMember() && _tokenEventsManager != nullptr &&
           _tokenEventsManager->CanAfford(itemIndex);
}

void KAVOPlatformManager::SpendTokens(int32_t itemIndex) {
    if (UserIsAMember() && _tokensManager != nullptr) {
        _tokensManager->SpendTokens(itemIndex);
        return;
    }
    // Nothing can be spent: the game waits for an outcome, and this is it.
    OnSpendTokensFailed();
}

void KAVOPlatformManager::OnSpendTokensSuccess() {
    if (_kavoGameConnector != nullptr)
        _kavoGameConnector->OnSpendTokenComplete();
}

void KAVOPlatformManager::OnSpendTokensFailed() {
    if (_kavoGameConnector != nullptr)
        _kavoGameConnector->OnSpendTokenFailed();
}

int32_t KAVOPlatformManager::GetSpendEventTokenAmount(int32_t itemIndex) {
    return _tokenEventsManager != nullptr ? _tokenEventsManager->GetSpendEventAmount(itemIndex) : 0;
}

std::string KAVOPlatformManager::GetSpendEventTokenName(int32_t itemIndex) const {
    return _tokenEventsManager != nullptr ? _tokenEventsManager->GetSpendEventName(itemIndex)
                                          : std::string();
}

int64_t KAVOPlatformManager::GetUserRefersOthersTokenAmount() const {
    return _tokenEventsManager != nullptr ? _tokenEventsManager->UserRefersOthersTokenAmount() : 0;
}

int64_t KAVOPlatformManager::GetUserReferredTokenAmount() const {
    return _tokenEventsManager != nullptr ? _tokenEventsManager->UserReferredTokenAmount() : 0;
}

void KAVOPlatformManager::OnScoreEventMaxReceived(int32_t max) {
    if (_tokensManager != nullptr)
        _tokensManager->MaxTokensPerGame(max);
}

void KAVOPlatformManager::OnReAuthenticationSuccess() {
    PlatformDebugConsole::Print("KAVOPlatformManager OnReAuthenticationSuccess()");
    if (_tokensManager != nullptr)
        _tokensManager->CheckFailedTokensOnExpireAndRewardTokens();
}

std::string KAVOPlatformManager::GetUserCurrentLanguageCode() {
    return _userData != nullptr ? _userData->UserLanguageCode() : std::string("en");
}

void KAVOPlatformManager::OnLocalizationLanguageChange(const std::string& languageCode) {
    if (_kavoGameConnector != nullptr)
        _kavoGameConnector->OnLocalizationLanguageChange(languageCode);
}

void KAVOPlatformManager::LogoutUser(PanelTypes destPanel) {
    PlatformDebugConsole::Print("UserAccountManager LogoutUser()");
    if (_userData != nullptr)
        _userData->ClearUserData();
    if (_balanceDataManager != nullptr)
        _balanceDataManager->ClearDataOnUserLogout();
    if (_panelManager != nullptr) {
        _panelManager->Logout(destPanel);
        _panelManager->UpdateUIWithNewNumbers();
    }
}

// --- Platform panels ---

void KAVOPlatformManager::CallOnPlatformPanelsOpens() {
    if (_eventSystemController != nullptr)
        _eventSystemController->SwitchToPlatformEventSystemSettings(_gameEventSystem);
    if (_kavoGameConnector != nullptr)
        _kavoGameConnector->OnPlatformHasOpened();
    if (_platformUIController != nullptr)
        _platformUIController->OnPlatformOpen();
    _playingGame = false;
    _currentGameState = GameStates::Pause;
    if (_analytics != nullptr)
        _analytics->RecordFirebasePlatformEvent("platform_opened");
}

void KAVOPlatformManager::CallOnPlatformPanelsClosed() {
    if (_eventSystemController != nullptr)
        _eventSystemController->SwitchToGameEventSystemSettings(_gameEventSystem);
    if (_kavoGameConnector != nullptr)
        _kavoGameConnector->OnPlatformHasClosed();
    if (_platformUIController != nullptr)
        _platformUIController->OnPlatformClosed();
    if (_analytics != nullptr)
        _analytics->RecordFirebasePlatformEvent("platform_closed");
}

void KAVOPlatformManager::CallOnPauseButtonClicked() {
    if (_kavoGameConnector != nullptr)
        _kavoGameConnector->OnPauseButtonWasClicked();
    _playingGame = false;
    _currentGameState = GameStates::Pause;
    if (_analytics != nullptr)
        _analytics->RecordFirebasePlatformEvent("pause_clicked");
}

// --- Start-up ---

bool KAVOPlatformManager::NeedToRunSDKAndDataInitialization() const {
    return !SDKAndDataInitializationComplete && _sdkDataInitCount == -1;
}

void KAVOPlatformManager::CheckSDKAndDataInitComplete() {
    if (SDKAndDataInitializationComplete)
        return;
    ++_sdkDataInitCount;
    PlatformDebugConsole::Print("KAVOPlatformManager CheckSDKAndDataInitComplete()");
    CompleteDataAndSDKInitialization();
}

void KAVOPlatformManager::ResetInitialization() {
    PlatformDebugConsole::Print("KAVOPlatformManager:ResetInitialization()");
    SDKAndDataInitializationComplete = false;
    _sdkDataInitCount = -1;
}

void KAVOPlatformManager::CompleteDataAndSDKInitialization() {
    if (_userData == nullptr)
        return;
    // A skipped step moves on at once; a step that sends waits for its reply, which calls
    // CheckSDKAndDataInitComplete again (and so may already have run the later steps).
    while (!SDKAndDataInitializationComplete) {
        PlatformDebugConsole::Print(
            "KAVOPlatformManager CompleteDataAndSDKInitialization() _sdkDataInitCount " +
            std::to_string(_sdkDataInitCount));
        PlatformDebugConsole::Print(
            "KAVOPlatformManager CompleteDataAndSDKInitialization() user id " +
            std::to_string(_userData->UserID()));
        int32_t step = _sdkDataInitCount;
        if (!RunInitStep(step))
            return;
        PlatformDebugConsole::Print(
            "KAVOPlatformManager CompleteDataAndSDKInitialization() callNext True");
        ++_sdkDataInitCount;
    }
}

bool KAVOPlatformManager::RunInitStep(int32_t step) {
    const bool hasBackEndID = _userData->UserID() >= 0;
    switch (step) {
        case 0:
            if (!hasBackEndID)
                return true;
            if (_restAPI != nullptr && _systemManager != nullptr &&
                _systemManager->HasAppProductName())
                _restAPI->GetProductInfo(_productName);
            return false;
        case 1:
            if (!hasBackEndID)
                return true;
            if (_restAPI != nullptr && _systemManager != nullptr)
                _restAPI->GetSystemStatus();
            return false;
        case 2:
            // Without a token events manager there is no event data to wait for.
            if (!hasBackEndID || _tokenEventsManager == nullptr)
                return true;
            _tokenEventsManager->CheckForNeededEventData();
            return false;
        case 3:
            if (_adManager == nullptr || _adManager->IsInitialized())
                return true;
            _adManager->Initialize();
            return false;
        case 4:
            if (_restAPI == nullptr)
                return true;
            if (_systemManager != nullptr && _systemManager->HasAppProductName())
                _restAPI->GetCrossPromoInfo(_productName);
            return false;
        default:
            // The player-behaviour SDK is configured and never started; whatever its state,
            // the sequence ends here.
            PlatformDebugConsole::Print(
                std::string("KAVOPlatformManager CompleteDataAndSDKInitialization() "
                            "player-behaviour SDK initialised ") +
                std::string(
                    TrueFalse(_anyBrainController != nullptr && _anyBrainController->Initialized)));
            SDKAndDataInitializationComplete = true;
            // The member's session is now fully set up (a player who signs in later reaches
            // this point too): credits kept from before can go again.
            if (hasBackEndID && _tokensManager != nullptr)
                _tokensManager->SendKeptCredits();
            return false;
    }
}

engine::Status KAVOPlatformManager::SetProductInfoFromDB(const ProductInfo& appProdInfo) {
    _scoreEventFactor = appProdInfo.score_event_factor;
    auto versionOK = DataHelper::ValidateAppVersion(appProdInfo.version_android, _appVersion);
    if (!versionOK)
        return engine::Failure{versionOK.Error()};
    _appVersionOK = versionOK.Value();
    if (!_appVersionOK) {
        LogoutUser(PanelTypes::None);
        if (_panelManager != nullptr && !_alreadyToldUserToUpdate) {
            _panelManager->ShowGameFrontAndUpgradePopUp();
            _alreadyToldUserToUpdate = true;
        }
    }
    if (_authenticationManager != nullptr)
        _authenticationManager->AttemptedAutoLoginComplete(true);
    if (_panelManager != nullptr)
        _panelManager->UpdateUIWithNewNumbers();
    return {};
}

// --- Pot and clock ---

engine::DateTime KAVOPlatformManager::PotStartDateTime() {
    return _systemManager != nullptr ? _systemManager->GetPotStartTime() : engine::DateTime();
}

engine::DateTime KAVOPlatformManager::PotEndDateTime() {
    return _systemManager != nullptr ? _systemManager->GetPotEndTime() : engine::DateTime();
}

bool KAVOPlatformManager::ErrorWithPotTime() const {
    return _systemManager != nullptr && _systemManager->ErrorWithPotTime();
}

bool KAVOPlatformManager::CanEarnActiveCredits() const {
    return _systemManager != nullptr && _systemManager->CanEarnActiveCredits();
}

void KAVOPlatformManager::ShowDeviceTimeErrorMessage() {
    if (ShownDeviceTimeErrorMessage || _popUpManager == nullptr)
        return;
    _popUpManager->OpenPopUpOneButton(POPUP_TYPE::DEVICE_TIME_ERROR, {});
    ShownDeviceTimeErrorMessage = true;
}

// --- Per frame and resume ---

void KAVOPlatformManager::Update() {
    if (_authenticationManager != nullptr &&
        !_authenticationManager->AttemptedAutoLoginComplete() && _initialized &&
        _authServiceStatus != nullptr && _authServiceStatus->SafeToUse())
        _authenticationManager->AttemptAutoLogin();

    if (_playingGame && _tokensManager != nullptr)
        _tokensManager->UpdateGameTime(static_cast<float>(Time().deltaTime));

    // Without an authentication manager nobody can sign in: the user is a guest. (The
    // stored credentials stay for a build that can use them.)
    if (_authenticationManager == nullptr && _initialized && _userData != nullptr &&
        _userData->userType() == UserType::Unknown) {
        PlatformDebugConsole::Print("KAVOPlatformManager no sign-in: the user plays as a guest");
        _userData->userType(UserType::Guest);
        _userData->UserID(-1);
    }

    if (NeedToRunSDKAndDataInitialization() && _userData != nullptr) {
        switch (_userData->userType()) {
            case UserType::Guest:
                if (_lastReportedGameTime > kGuestPlaySecondsBeforeStartUp)
                    CheckSDKAndDataInitComplete();
                break;
            case UserType::UnVerifiedMember:
            case UserType::VerifiedMember:
                if (_userData->UserID() >= 0)
                    CheckSDKAndDataInitComplete();
                break;
            case UserType::Unknown:
                break;
        }
    }
}

void KAVOPlatformManager::OnApplicationPause(bool paused) {
    if (!paused && _initialized)
        OnApplicationResumed();
}

void KAVOPlatformManager::OnApplicationResumed() {
    if (_systemManager != nullptr)
        _systemManager->CheckProductAndSystemOnResume();
    // An ad takes the app to the background; its return is not a return of the player.
    if (_adRequested || !UserIsAMember() || _userData->UserID() < 0 || _restAPI == nullptr)
        return;
    _restAPI->GetUserData();
    _restAPI->GetMostRecentListOfTransactions();
    _restAPI->GetUserStreaks();
}

void KAVOPlatformManager::RecordGameEvent(std::string_view eventName, int32_t level) {
    if (_analytics == nullptr)
        return;
    if (level != 0)
        _analytics->RecordFirebaseGameEvent(eventName, "level", std::to_string(level));
    else
        _analytics->RecordFirebaseGameEvent(eventName);
}

}  // namespace kavo
