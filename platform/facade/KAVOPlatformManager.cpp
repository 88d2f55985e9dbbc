/*
 * Stands between the game and the platform's managers: calls from the game are passed on to the
 * managers, and outcomes come back through the game connector. Managers may be absent, so calls go
 * through Call, and Ask names the answer to use without one. The shared state is the game state,
 * the ad request in progress and the start-up step counter. LoadPlatform has to come first; after
 * it, Update drives sign-in, play time and the launch of the start-up sequence, which then
 * advances each time CheckSDKAndDataInitComplete is called.
 */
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
    // For example, a fraction of 0.25 with a maximum of 50 gives 12.5 and so 13 tokens. Negative
    // and NaN results fail the comparison below and become 0.
    float score = std::ceil(fraction * static_cast<float>(maxTokensPerGame));
    return score > 0.0f ? engine::Mathf::SaturatingToInt64(score) : 0;
}

}  // namespace

KAVOPlatformManager& KAVOPlatformManager::Instance(engine::Scene& scene) {
    return scene.Instance<KAVOPlatformManager>();
}

// Registers this object with the scene, which is where Instance looks it up.
void KAVOPlatformManager::Awake() {
    scene().RegisterInstance<KAVOPlatformManager>(this);
}

// --- Loading ---

void KAVOPlatformManager::LoadPlatform(const std::vector<engine::Canvas*>& cameras,
                                       const GameProductData& gpData,
                                       KAVOPlatformGameConnector& gameConnector,
                                       engine::EventSystem* gameEventSystem) {
    // A second load changes nothing: the first connector, product data and event system stay in
    // use.
    if (_initialized)
        return;
    _kavoGameConnector = &gameConnector;
    // Has to run while _initialized is still false, because it returns at once when the flag is
    // set.
    InitializeProuctData(gpData);
    if (!cameras.empty())
        _cameraManager.Call(&CameraManager::SetCameras, cameras);
    _gameEventSystem = gameEventSystem;
    _platformUIController.Call(&IPlatformUIController::Init);
    // Opens the sign-in and guest branches of Update and the handling of a resume, which need the
    // product data and the connector in place.
    _initialized = true;
    gameConnector.ChangeGameInteractionsAllowed(true);
}

void KAVOPlatformManager::InitializeProuctData(const GameProductData& gpData) {
    if (_initialized)
        return;
    // A neutral factor until SetProductInfoFromDB brings the product's own.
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
    _anyBrainController.Call(&AnyBrainController::Configure, gpData.AnyBrainGameKey(),
                             gpData.AnyBrainGameSecret());

    // The stored values are loaded before the type is set to Unknown below, so whatever type the
    // load leaves does not survive. Unknown holds back the start-up sequence in Update until
    // sign-in or the guest branch decides who is playing.
    _userData.Call(&UserAccountData::LoadLastUserValues);
    _panelManager.Call(&IPlatformPanelManager::HidePlatformPauseButton);
    // The connector may be null here; the tokens manager and the token events manager both accept
    // that.
    _tokensManager.Call(&ITokensManager::Initialize, _restAPI.get());
    _userData.Call([](UserAccountData& user) { user.userType(UserType::Unknown); });
    _authenticationManager.Call(&IAuthenticationManager::Initialize, _panelManager.get(),
                                _popUpManager.get(), _restAPI.get());
    // Analytics are initialised before the first event is recorded through them.
    _analytics.Call([](IPlatformAnalyticEvents& analytics) {
        analytics.InitializeAnalytics();
        analytics.RecordFirstLaunch();
    });
    _tokenEventsManager.Call([this](ITokenEventsManager& tokenEvents) {
        // Holds one name or none. An empty name is left out, so a product without a spend event
        // has an empty list rather than a nameless event at index 0.
        std::vector<std::string> spendEvents;
        if (!_spendEventName.empty())
            spendEvents.push_back(_spendEventName);
        tokenEvents.InitializeMainEvents(_restAPI.get(), _scoreEventName, _interstitialEvent,
                                         spendEvents);
    });
}

// Stores the depth and marks it as wanted; no camera is touched here.
void KAVOPlatformManager::SetCameraVariables(float platformCameraDepth) {
    AdjustPlatformCameras = true;
    _platformCameraDepth = platformCameraDepth;
}

void KAVOPlatformManager::SetPlatformButtonColor(engine::Color color) {
    _panelManager.Call(&IPlatformPanelManager::SetPlatformButtonColor, color);
}

// --- The game ---

void KAVOPlatformManager::StartNewGame(int32_t level) {
    _tokensManager.Call(&ITokensManager::NewGameStarted);
    // While this flag is set, OnApplicationResumed takes a resume for the return from an ad and
    // does not refresh the user's data. A new game ends that.
    _adRequested = false;
    _panelManager.Call(&IPlatformPanelManager::ShowPlatformPauseButton);
    RecordGameEvent("start_game", level);
    PlatformDebugConsole::Print("KavoPlatformManager StartNewGame()");
    // Closes an open cross promotion if the state was not Playing already. Frame time is not
    // counted yet: _playingGame turns true with the first report whose time has moved.
    OnGameStateChange(GameStates::Playing);
}

void KAVOPlatformManager::UpdateGameData(float gamePlayTime, int64_t gameScore) {
    // Kept outside the tokens manager's call because Update needs it to start the sequence for
    // guests, with or without that manager.
    _lastReportedGameTime = gamePlayTime;
    _tokensManager.Call([&](ITokensManager& tokens) {
        // The game counts as running when its clock has moved since the previous report. Reports
        // of 3.0, 3.5 and 3.5 seconds give running for the second and stopped for the third, after
        // which Update adds no more frame time. The comparison has to come before
        // tokens.UpdateGameData, which takes in the new time.
        bool running = gamePlayTime != tokens.LastRecordedGamePlayTime();
        // Brings the state back from Pause once the game's clock moves again. A stopped clock
        // leaves the state as it is, since it does not tell why the game stopped.
        if (running && _currentGameState != GameStates::Playing)
            OnGameStateChange(GameStates::Playing);
        _playingGame = running;
        tokens.UpdateGameData(gamePlayTime, gameScore);
    });
}

void KAVOPlatformManager::UpdateGameData(float gamePlayTime, float gameScorePercent) {
    // Written as a negation so that NaN is refused along with values above 1. A refused report is
    // dropped whole, its time included; a negative fraction passes and scores 0.
    if (!(gameScorePercent <= 1.0f))
        return;
    _tokensManager.Call([&](ITokensManager& tokens) {
        // The converted score is an int64_t, which selects the other overload and not this one
        // again. The maximum comes from the tokens manager, so without one there is nothing to
        // convert with and no report is made.
        UpdateGameData(gamePlayTime,
                       ScoreFromFraction(gameScorePercent, tokens.MaxTokensPerGame()));
    });
}

void KAVOPlatformManager::EndGame(float finalGameTime, int64_t finalGameScore,
                                  bool prepareToShowAds, int32_t level, GameStates nextGameState) {
    PlatformDebugConsole::Print("EndGame (final time = " + Number(finalGameTime) +
                                " score = " + std::to_string(finalGameScore) +
                                " for level = " + std::to_string(level) + ")");
    // The tokens manager gets the final score before any ad is prepared or the state changes, so
    // the game play is closed when a later ShowAd captures the values of the credit request.
    _tokensManager.Call(&ITokensManager::GameOver, finalGameScore, level);
    // With an ad to come, the after-game overlay is left to OnAdClosed or OnAdFailedToPlay, so it
    // does not appear ahead of the ad.
    if (prepareToShowAds) {
        _adManager.Call(&IAdManager::PrepareToShowAd, AdPlacementType::GAMEOVER);
        OnGameStateChange(nextGameState);
    } else {
        // The state has to change first, because ShowAfterGamePlayUI does nothing unless it is
        // GameOver. Ending into MapOrMenu therefore shows no overlay.
        OnGameStateChange(nextGameState);
        ShowAfterGamePlayUI();
    }
    RecordGameEvent("end_game", level);
}

void KAVOPlatformManager::EndGame(float finalGameTime, float finalGameScorePercent,
                                  bool prepareToShowAds, int32_t level, GameStates nextGameState) {
    // Logged ahead of the range check, so a refused fraction still leaves a trace.
    PlatformDebugConsole::Print("EndGame (final time = " + Number(finalGameTime) +
                                " finalScorePercent = " + Number(finalGameScorePercent) +
                                " for level = " + std::to_string(level) + ")");
    if (!(finalGameScorePercent <= 1.0f))
        return;
    // For example, 0.5 of a maximum of 101 is 50.5, which ends the game with a score of 51.
    _tokensManager.Call([&](ITokensManager& tokens) {
        EndGame(finalGameTime, ScoreFromFraction(finalGameScorePercent, tokens.MaxTokensPerGame()),
                prepareToShowAds, level, nextGameState);
    });
}

void KAVOPlatformManager::OnGameStateChange(GameStates nextGameState) {
    // Repeating the current state has no effect, so the per-report calls from UpdateGameData do
    // not touch the panels or the overlay again.
    if (nextGameState == _currentGameState)
        return;
    _currentGameState = nextGameState;
    switch (nextGameState) {
        case GameStates::Playing:
            CloseCrossPromo();
            break;
        case GameStates::GameOver:
            // Stops Update from adding frame time to a game play that has ended.
            _playingGame = false;
            _panelManager.Call(&IPlatformPanelManager::HidePlatformPauseButton);
            break;
        case GameStates::MapOrMenu:
            _panelManager.Call(&IPlatformPanelManager::HidePlatformPauseButton);
            CloseCrossPromo();
            break;
        // These two states are recorded without any change to the panels or the overlay.
        case GameStates::Loading:
        case GameStates::Pause:
            break;
    }
}

void KAVOPlatformManager::ShowAfterGamePlayUI() {
    if (_currentGameState != GameStates::GameOver)
        return;
    _platformUIController.Call([this](IPlatformUIController& ui) {
        ui.ShowAfterGamePlayOverlay([this] { OnCrossPromoClosed(); });
        // Asked after the call above because the overlay may not have opened. The game is blocked
        // only if it did; OnCrossPromoClosed lifts the block when the overlay reports that it was
        // closed.
        if (ui.NonGameOverlayUIIsOpen())
            _kavoGameConnector.Call(&KAVOPlatformGameConnector::ChangeGameInteractionsAllowed,
                                    false);
    });
}

void KAVOPlatformManager::OnCrossPromoClosed() {
    _kavoGameConnector.Call(&KAVOPlatformGameConnector::ChangeGameInteractionsAllowed, true);
}

void KAVOPlatformManager::CloseCrossPromo() {
    // The check makes this harmless when no overlay is open, which is the usual case at the start
    // of a game.
    _platformUIController.Call([](IPlatformUIController& ui) {
        if (ui.NonGameOverlayUIIsOpen())
            ui.CloseNonGameOverlayUI();
    });
}

// --- Ads ---

bool KAVOPlatformManager::IsAdReady(AdPlacementType placement) {
    // Asking is not free of effects: each call records an ad request in the analytics, with its
    // answer. A caller that polls adds a record each time, and so does ShowAd through its own
    // check.
    bool ready = _adManager.Ask(false, &IAdManager::IsAdReady, placement);
    _analytics.Call(&IPlatformAnalyticEvents::RecordAdRequest, ready, placement);
    return ready;
}

void KAVOPlatformManager::ShowAd(AdPlacementType placement, bool awardScoreTokens) {
    PlatformDebugConsole::Print("KAVOPlatformManager:ShowAd()");
    bool ready = IsAdReady(placement);
    // Kept for the callbacks, which arrive later and are not told whether this ad was to earn
    // tokens. It is set for each request, so an earlier request's choice does not carry over.
    _awardTokensOnAdComplete = awardScoreTokens;
    // Captures the credit values before the ad plays, since the request itself goes out when the
    // ad completes and the game may have moved on by then.
    if (awardScoreTokens)
        _tokensManager.Call(&ITokensManager::SetTokenRequestValues, false);
    // Only an ad manager answers that an ad is ready.
    if (ready) {
        // Placement and flag are set before PlayAd, so a callback that arrives during that call
        // already finds this request's values.
        _curAdPlacementRequest = placement;
        _adRequested = true;
        _adManager.Call(&IAdManager::PlayAd, placement);
        return;
    }
    // The game waits for an outcome: with no ad to show, the failure is its answer. It is
    // reported for this request's placement, not the last one that played, so that a mutual
    // placement's turn moves on and the game and analytics hear of the right placement.
    _curAdPlacementRequest = placement;
    PlatformDebugConsole::Print(std::string("KAVOPlatformManager:ShowAd() adReady = ") +
                                std::string(TrueFalse(ready)) + " ableToPlay " +
                                std::string(TrueFalse(static_cast<bool>(_adManager))));
    OnAdFailedToPlay(AdUnitForFailure(placement));
}

AdUnit KAVOPlatformManager::AdUnitForFailure(AdPlacementType placement) const {
    // Without an ad manager: the unit that the placement's choice plays first.
    const AdUnit firstUnit = AdUnitChoiceForPlacement(placement) == AdUnitChoice::REWARDVIDEO_ONLY
                                 ? AdUnit::REWARDVIDEO
                                 : AdUnit::INTERSTITIAL;
    // The unit worked out above is used when there is no ad manager; otherwise the manager's
    // current unit for the placement is the answer.
    return _adManager.Ask(firstUnit, &IAdManager::GetCurrentAdUnitForPlacementType, placement);
}

void KAVOPlatformManager::OnAdClosed(AdUnit adUnit) {
    PlatformDebugConsole::Print("KAVOPlatformManager:OnAdClosed() adUnit = " +
                                std::string(ToString(adUnit)));
    // Shows the overlay that EndGame put off for the ad. After an ad in the middle of a game the
    // state is not GameOver, and nothing is shown.
    ShowAfterGamePlayUI();
    // For an interstitial, closing it is what earns the tokens. Closing a rewarded video earns
    // nothing here, because it may have been left early; its tokens are requested in
    // OnAdRewardSuccess.
    if (adUnit == AdUnit::INTERSTITIAL && _awardTokensOnAdComplete)
        _tokensManager.Call(&ITokensManager::RewardUserTokensForGameSession, true);
    if (_adManager)
        _kavoGameConnector.Call(&KAVOPlatformGameConnector::OnAdClosedEvent, _curAdPlacementRequest,
                                adUnit, AdUnitChoiceForPlacement(_curAdPlacementRequest));
    _analytics.Call(&IPlatformAnalyticEvents::RecordAdClosed, _curAdPlacementRequest, adUnit);
}

void KAVOPlatformManager::OnAdRewardSuccess(AdUnit adUnit) {
    PlatformDebugConsole::Print("KAVOPlatformManager:OnAdRewardSuccess() adUnit = " +
                                std::string(ToString(adUnit)));
    // Uses the choice made in the last ShowAd. The game's own reward is separate: the connector
    // hears of the success below whether or not tokens are requested.
    if (_awardTokensOnAdComplete)
        _tokensManager.Call(&ITokensManager::RewardUserTokensForGameSession, true);
    _kavoGameConnector.Call(&KAVOPlatformGameConnector::OnAdRewardSuccessEvent,
                            _curAdPlacementRequest, adUnit,
                            AdUnitChoiceForPlacement(_curAdPlacementRequest));
    _analytics.Call(&IPlatformAnalyticEvents::RecordAdSuccess, _curAdPlacementRequest, adUnit);
}

void KAVOPlatformManager::OnAdFailedToPlay(AdUnit adUnit) {
    PlatformDebugConsole::Print("KAVOPlatformManager:OnAdFailedToPlay() adUnit = " +
                                std::string(ToString(adUnit)));
    ShowAfterGamePlayUI();
    _kavoGameConnector.Call(&KAVOPlatformGameConnector::OnAdFailedToShowEvent,
                            _curAdPlacementRequest, adUnit,
                            AdUnitChoiceForPlacement(_curAdPlacementRequest));
    // Moves the placement on to its next unit after the game has been told. The failed unit was
    // passed in by value, so the analytics below still name the one that failed.
    _adManager.Call(&IAdManager::UpdateNextAdUnit, _curAdPlacementRequest);
    _analytics.Call(&IPlatformAnalyticEvents::RecordAdFailed, _curAdPlacementRequest, adUnit);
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
    // The answer for a value that matches none of the cases above.
    return AdUnitChoice::INTERSTITIAL_ONLY;
}

// --- Spending and the user ---

bool KAVOPlatformManager::UserIsAMember() {
    return _userData.Ask(false, &UserAccountData::UserIsInSystem);
}

bool KAVOPlatformManager::CanSpendTokens(int32_t itemIndex) {
    // Membership is checked first, so a guest gets false without the token events manager being
    // asked.
    return UserIsAMember() &&
           _tokenEventsManager.Ask(false, &ITokenEventsManager::CanAfford, itemIndex);
}

void KAVOPlatformManager::SpendTokens(int32_t itemIndex) {
    // Both are needed: a member without a tokens manager would otherwise wait for an outcome that
    // nobody sends. The price is not compared with the balance here; CanSpendTokens answers that
    // question.
    if (UserIsAMember() && _tokensManager) {
        _tokensManager.Call(&ITokensManager::SpendTokens, itemIndex);
        return;
    }
    // Nothing can be spent: the game waits for an outcome, and this is it.
    OnSpendTokensFailed();
}

void KAVOPlatformManager::OnSpendTokensSuccess() {
    _kavoGameConnector.Call(&KAVOPlatformGameConnector::OnSpendTokenComplete);
}

void KAVOPlatformManager::OnSpendTokensFailed() {
    _kavoGameConnector.Call(&KAVOPlatformGameConnector::OnSpendTokenFailed);
}

void KAVOPlatformManager::OnTokensCredited() {
    _kavoGameConnector.Call(&KAVOPlatformGameConnector::OnTokensCreditedEvent);
}

void KAVOPlatformManager::OnStreakTokensClaimed() {
    _kavoGameConnector.Call(&KAVOPlatformGameConnector::OnStreakTokensClaimedEvent);
}

int32_t KAVOPlatformManager::GetSpendEventTokenAmount(int32_t itemIndex) {
    // The 0 given without a manager is the same as the one for an unknown price, so a caller
    // cannot read it as free of charge.
    return _tokenEventsManager.Ask(0, &ITokenEventsManager::GetSpendEventAmount, itemIndex);
}

std::string KAVOPlatformManager::GetSpendEventTokenName(int32_t itemIndex) const {
    return _tokenEventsManager.Ask(std::string(), &ITokenEventsManager::GetSpendEventName,
                                   itemIndex);
}

int64_t KAVOPlatformManager::GetUserRefersOthersTokenAmount() const {
    return _tokenEventsManager.Ask(int64_t{0}, &ITokenEventsManager::UserRefersOthersTokenAmount);
}

int64_t KAVOPlatformManager::GetUserReferredTokenAmount() const {
    return _tokenEventsManager.Ask(int64_t{0}, &ITokenEventsManager::UserReferredTokenAmount);
}

void KAVOPlatformManager::OnScoreEventMaxReceived(int32_t max) {
    // A lambda, because MaxTokensPerGame is overloaded as getter and setter and a bare member
    // pointer would be ambiguous. The new maximum also changes what later fractional scores are
    // worth: 0.5 gives 25 tokens at 50 and 50 at 100.
    _tokensManager.Call([max](ITokensManager& tokens) { tokens.MaxTokensPerGame(max); });
}

void KAVOPlatformManager::OnReAuthenticationSuccess() {
    PlatformDebugConsole::Print("KAVOPlatformManager OnReAuthenticationSuccess()");
    // Sends again a credit that was refused because the sign-in token had expired.
    _tokensManager.Call(&ITokensManager::CheckFailedTokensOnExpireAndRewardTokens);
}

std::string KAVOPlatformManager::GetUserCurrentLanguageCode() {
    // English is the answer when there is no account record to ask.
    return _userData.Ask(std::string("en"), &UserAccountData::UserLanguageCode);
}

void KAVOPlatformManager::OnLocalizationLanguageChange(const std::string& languageCode) {
    _kavoGameConnector.Call(&KAVOPlatformGameConnector::OnLocalizationLanguageChange, languageCode);
}

void KAVOPlatformManager::LogoutUser(PanelTypes destPanel) {
    PlatformDebugConsole::Print("UserAccountManager LogoutUser()");
    // The account and balance data are cleared before the panels are told, so the refresh at the
    // end does not draw the old user's numbers. The start-up sequence is left as it is;
    // ResetInitialization is what makes it run again.
    _userData.Call(&UserAccountData::ClearUserData);
    _balanceDataManager.Call(&IPlatformBalanceDataManager::ClearDataOnUserLogout);
    _panelManager.Call([destPanel](IPlatformPanelManager& panels) {
        panels.Logout(destPanel);
        panels.UpdateUIWithNewNumbers();
    });
}

// --- Platform panels ---

void KAVOPlatformManager::CallOnPlatformPanelsOpens() {
    _eventSystemController.Call(&EventSystemController::SwitchToPlatformEventSystemSettings,
                                _gameEventSystem);
    _kavoGameConnector.Call(&KAVOPlatformGameConnector::OnPlatformHasOpened);
    _platformUIController.Call(&IPlatformUIController::OnPlatformOpen);
    // Stops frame time from being added while the panels cover the game.
    _playingGame = false;
    // Set directly, as Pause has no further handling in OnGameStateChange. The next report with a
    // moved clock finds a state other than Playing and switches back.
    _currentGameState = GameStates::Pause;
    _analytics.Call(&IPlatformAnalyticEvents::RecordFirebasePlatformEvent, "platform_opened");
}

void KAVOPlatformManager::CallOnPlatformPanelsClosed() {
    // Returns input to the game's event system. The state stays Pause, because closing the panels
    // does not prove that play goes on; UpdateGameData or StartNewGame changes it.
    _eventSystemController.Call(&EventSystemController::SwitchToGameEventSystemSettings,
                                _gameEventSystem);
    _kavoGameConnector.Call(&KAVOPlatformGameConnector::OnPlatformHasClosed);
    _platformUIController.Call(&IPlatformUIController::OnPlatformClosed);
    _analytics.Call(&IPlatformAnalyticEvents::RecordFirebasePlatformEvent, "platform_closed");
}

void KAVOPlatformManager::CallOnPauseButtonClicked() {
    _kavoGameConnector.Call(&KAVOPlatformGameConnector::OnPauseButtonWasClicked);
    // Same effect on time and state as opening the panels, but input stays with the game's event
    // system.
    _playingGame = false;
    _currentGameState = GameStates::Pause;
    _analytics.Call(&IPlatformAnalyticEvents::RecordFirebasePlatformEvent, "pause_clicked");
}

// --- Start-up ---

bool KAVOPlatformManager::NeedToRunSDKAndDataInitialization() const {
    // A counter of -1 means not started. From 0 on, the sequence is moved by its replies, and this
    // test keeps Update from starting it again in each frame.
    return !SDKAndDataInitializationComplete && _sdkDataInitCount == -1;
}

void KAVOPlatformManager::CheckSDKAndDataInitComplete() {
    // Replies that come in after the sequence has ended are ignored.
    if (SDKAndDataInitializationComplete)
        return;
    // The first call takes the counter from -1 to step 0; a later one means that the waiting step
    // is done, so a reply to step 1 leads to step 2. Each waiting step must report once, since a
    // second report would skip the step after it.
    ++_sdkDataInitCount;
    PlatformDebugConsole::Print("KAVOPlatformManager CheckSDKAndDataInitComplete()");
    CompleteDataAndSDKInitialization();
}

void KAVOPlatformManager::ResetInitialization() {
    // Puts back both values that NeedToRunSDKAndDataInitialization tests, so Update can start
    // again from step 0 once its conditions for the user hold.
    PlatformDebugConsole::Print("KAVOPlatformManager:ResetInitialization()");
    SDKAndDataInitializationComplete = false;
    _sdkDataInitCount = -1;
}

void KAVOPlatformManager::CompleteDataAndSDKInitialization() {
    // The sequence is the user's: without an account record it does not run.
    _userData.Call([this](const UserAccountData& user) {
        // A skipped step moves on at once; a step that sends waits for its reply, which calls
        // CheckSDKAndDataInitComplete again (and so may already have run the later steps).
        while (!SDKAndDataInitializationComplete) {
            PlatformDebugConsole::Print(
                "KAVOPlatformManager CompleteDataAndSDKInitialization() _sdkDataInitCount " +
                std::to_string(_sdkDataInitCount));
            PlatformDebugConsole::Print(
                "KAVOPlatformManager CompleteDataAndSDKInitialization() user id " +
                std::to_string(user.UserID()));
            // An ID of 0 counts as a back-end ID, while the guest's -1 does not. A guest passes
            // steps 0, 1 and 2 in one go and reaches the ad step in the same call.
            int32_t step = _sdkDataInitCount;
            // The counter must not be touched after a false result: the reply may have come during
            // the call and moved it already.
            if (!RunInitStep(step, user.UserID() >= 0))
                return;
            PlatformDebugConsole::Print(
                "KAVOPlatformManager CompleteDataAndSDKInitialization() callNext True");
            ++_sdkDataInitCount;
        }
    });
}

// Runs one step and tells the caller how to go on: true means there was nothing to do and the next
// step can follow at once, false means that a reply is awaited or the sequence has ended.
bool KAVOPlatformManager::RunInitStep(int32_t step, bool hasBackEndID) {
    switch (step) {
        case 0:
            if (!hasBackEndID)
                return true;
            if (_systemManager.Ask(false, &SystemManager::HasAppProductName))
                _restAPI.Call(
                    [this](RESTAPIConnector& rest) { rest.GetProductInfo(_productName); });
            return false;
        case 1:
            if (!hasBackEndID)
                return true;
            // The system manager takes the reply.
            if (_systemManager)
                _restAPI.Call([](RESTAPIConnector& rest) { rest.GetSystemStatus(); });
            return false;
        case 2:
            // Without a token events manager there is no event data to wait for.
            if (!hasBackEndID || !_tokenEventsManager)
                return true;
            _tokenEventsManager.Call(&ITokenEventsManager::CheckForNeededEventData);
            return false;
        case 3:
            // Without an ad manager there is no ad SDK to wait for.
            if (_adManager.Ask(true, &IAdManager::IsInitialized))
                return true;
            _adManager.Call(&IAdManager::Initialize);
            return false;
        case 4:
            // Unlike the first three steps this one does not ask for a back-end ID, so guests get
            // cross-promotion data too.
            if (!_restAPI)
                return true;
            if (_systemManager.Ask(false, &SystemManager::HasAppProductName))
                _restAPI.Call(
                    [this](RESTAPIConnector& rest) { rest.GetCrossPromoInfo(_productName); });
            return false;
        default:
            // The player-behaviour SDK is configured and never started; whatever its state,
            // the sequence ends here.
            PlatformDebugConsole::Print(
                std::string("KAVOPlatformManager CompleteDataAndSDKInitialization() "
                            "player-behaviour SDK initialised ") +
                std::string(
                    TrueFalse(_anyBrainController.Ask(false, &AnyBrainController::Initialized))));
            // Set before the kept credits are sent, so a call of CheckSDKAndDataInitComplete made
            // meanwhile returns at once.
            SDKAndDataInitializationComplete = true;
            // The member's session is now fully set up (a player who signs in later reaches
            // this point too): credits kept from before can go again.
            if (hasBackEndID)
                _tokensManager.Call(&ITokensManager::SendKeptCredits);
            return false;
    }
}

engine::Status KAVOPlatformManager::SetProductInfoFromDB(const ProductInfo& appProdInfo) {
    // Taken over before the version is checked, so the factor holds even if the version text turns
    // out to be unreadable.
    _scoreEventFactor = appProdInfo.score_event_factor;
    auto versionOK = DataHelper::ValidateAppVersion(appProdInfo.version_android, _appVersion);
    // An error ends here and leaves _appVersionOK at its earlier value: a version that cannot be
    // compared does not log the user out.
    if (!versionOK)
        return engine::Failure{versionOK.Error()};
    _appVersionOK = versionOK.Value();
    if (!_appVersionOK) {
        LogoutUser(PanelTypes::None);
        // The user is asked to update once, even though the product data may arrive again, for
        // example after a resume. The flag is set inside the call, so without a panel manager it
        // stays false and a later attempt can still show the message.
        if (!_alreadyToldUserToUpdate)
            _panelManager.Call([this](IPlatformPanelManager& panels) {
                panels.ShowGameFrontAndUpgradePopUp();
                _alreadyToldUserToUpdate = true;
            });
    }
    _authenticationManager.Call([](IAuthenticationManager& authentication) {
        // Ends the attempts that Update would otherwise keep making. This also holds for an
        // outdated version, where another automatic sign-in would undo the logout above.
        authentication.AttemptedAutoLoginComplete(true);
    });
    _panelManager.Call(&IPlatformPanelManager::UpdateUIWithNewNumbers);
    return {};
}

// --- Pot and clock ---

engine::DateTime KAVOPlatformManager::PotStartDateTime() {
    // Without a system manager this is a default-constructed date, and ErrorWithPotTime reports no
    // error in that case.
    return _systemManager.Ask(engine::DateTime(), &SystemManager::GetPotStartTime);
}

engine::DateTime KAVOPlatformManager::PotEndDateTime() {
    return _systemManager.Ask(engine::DateTime(), &SystemManager::GetPotEndTime);
}

bool KAVOPlatformManager::ErrorWithPotTime() const {
    return _systemManager.Ask(false, &SystemManager::ErrorWithPotTime);
}

bool KAVOPlatformManager::CanEarnActiveCredits() const {
    return _systemManager.Ask(false, &SystemManager::CanEarnActiveCredits);
}

void KAVOPlatformManager::ShowDeviceTimeErrorMessage() {
    if (ShownDeviceTimeErrorMessage)
        return;
    _popUpManager.Call([this](IPopUpManager& popUps) {
        // The empty callback means that nothing further happens on the button. The message counts
        // as shown only if there is a pop-up manager to show it.
        popUps.OpenPopUpOneButton(POPUP_TYPE::DEVICE_TIME_ERROR, {});
        ShownDeviceTimeErrorMessage = true;
    });
}

// --- Per frame and resume ---

void KAVOPlatformManager::Update() {
    if (_initialized && _authServiceStatus.Ask(false, &IAuthServiceStatus::SafeToUse))
        _authenticationManager.Call([](IAuthenticationManager& authentication) {
            // Asked in each frame, so AttemptAutoLogin is called again until the authentication
            // manager marks the attempt as complete.
            if (!authentication.AttemptedAutoLoginComplete())
                authentication.AttemptAutoLogin();
        });

    if (_playingGame)
        _tokensManager.Call(&ITokensManager::UpdateGameTime, static_cast<float>(Time().deltaTime));

    // Without an authentication manager nobody can sign in: the user is a guest. (The
    // stored credentials stay for a build that can use them.)
    if (!_authenticationManager && _initialized)
        _userData.Call([](UserAccountData& user) {
            // Acts on an undecided user and so takes effect once: in later frames the type is
            // already Guest.
            if (user.userType() != UserType::Unknown)
                return;
            PlatformDebugConsole::Print(
                "KAVOPlatformManager no sign-in: the user plays as a guest");
            user.userType(UserType::Guest);
            // A negative ID makes the start-up sequence skip the steps that need a back-end user.
            user.UserID(-1);
        });

    // Comes after the guest branch, so a type decided in this frame is already taken into account.
    if (NeedToRunSDKAndDataInitialization())
        _userData.Call([this](const UserAccountData& user) {
            switch (user.userType()) {
                case UserType::Guest:
                    // Uses the time the game last reported, not time since launch. A report of
                    // exactly 2.0 seconds does not start the sequence; 2.1 does.
                    if (_lastReportedGameTime > kGuestPlaySecondsBeforeStartUp)
                        CheckSDKAndDataInitComplete();
                    break;
                case UserType::UnVerifiedMember:
                case UserType::VerifiedMember:
                    // The type can be known before the ID is. Starting earlier would skip the
                    // member's product, status and event steps as if for a guest.
                    if (user.UserID() >= 0)
                        CheckSDKAndDataInitComplete();
                    break;
                case UserType::Unknown:
                    break;
            }
        });
}

void KAVOPlatformManager::OnApplicationPause(bool paused) {
    // A resume before the platform is loaded is ignored.
    if (!paused && _initialized)
        OnApplicationResumed();
}

void KAVOPlatformManager::OnApplicationResumed() {
    // Runs for guests as well, and also after an ad, because it stands before the checks that end
    // the method early.
    _systemManager.Call(&SystemManager::CheckProductAndSystemOnResume);
    // An ad takes the app to the background; its return is not a return of the player.
    const bool hasBackEndID =
        _userData.Ask(false, [](const UserAccountData& user) { return user.UserID() >= 0; });
    if (_adRequested || !UserIsAMember() || !hasBackEndID)
        return;
    _restAPI.Call([](RESTAPIConnector& rest) {
        // These may have changed while the app was in the background, so all three are fetched
        // again.
        rest.GetUserData();
        rest.GetMostRecentListOfTransactions();
        rest.GetUserStreaks();
    });
}

void KAVOPlatformManager::RecordGameEvent(std::string_view eventName, int32_t level) {
    _analytics.Call([&](IPlatformAnalyticEvents& analytics) {
        // A level of 0 stands for no level and sends the bare event; level 3 adds the parameter
        // "level" with the text "3".
        if (level != 0)
            analytics.RecordFirebaseGameEvent(eventName, "level", std::to_string(level));
        else
            analytics.RecordFirebaseGameEvent(eventName);
    });
}

}  // namespace kavo
