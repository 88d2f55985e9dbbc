/*
 * Relays between a game and a platform facade in both directions. Outward, the game's calls go
 * through _platform, which stays empty until LoadPlatform builds the facade; calls made before
 * that act as in a build without the platform. Inward, the platform calls the callback methods,
 * which invoke the static slots the game filled. ShowAd and SpendTokens store their handlers
 * before they forward the request, and report failure themselves when there is no facade. Because
 * the slots are static, all connectors share them and they outlive each one.
 */
#include "platform/core/KAVOPlatformGameConnector.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {
namespace {

// The placement is joined straight onto the head, so the head must end in a space, as the three
// callers' texts do. The line is built even when logging is off, since the switch is only tested
// inside Print.
std::string AdEventLine(std::string_view head, AdPlacementType placement, AdUnit unit,
                        AdUnitChoice adMode) {
    std::string line(head);
    line.append(ToString(placement))
        .append(" adUnit ")
        .append(ToString(unit))
        .append(" adMode ")
        .append(ToString(adMode));
    return line;
}

}  // namespace

KAVOPlatformGameConnector::KAVOPlatformGameConnector(Settings settings,
                                                     PlatformTemplate platformTemplate)
    : _settings(std::move(settings)), _platformTemplate(std::move(platformTemplate)) {}

// A newly declared slot must be added here as well; otherwise its handlers would survive OnDestroy
// and could call into objects of a scene that is gone.
void KAVOPlatformGameConnector::ClearHandlers() {
    OnPlatformOpened.Clear();
    OnPlatformClosed.Clear();
    OnPauseButtonClicked.Clear();
    OnAdClosed.Clear();
    OnAdRewardSuccess.Clear();
    OnAdFailedToShow.Clear();
    OnSpendTokensComplete.Clear();
    OnSpendTokensFailed.Clear();
    OnTokensCredited.Clear();
    OnStreakTokensClaimed.Clear();
    OnLocalizationChange.Clear();
    OnGameInteractionsAllowed.Clear();
}

// Clears for the whole app, not just for this object: handlers set through another connector are
// dropped too.
void KAVOPlatformGameConnector::OnDestroy() {
    ClearHandlers();
}

GameProductData KAVOPlatformGameConnector::ProductData() const {
    const Settings& s = _settings;
    // Matched by position: eleven strings, two switches, then five ad unit choices. Swapping
    // neighbours of one type, such as androidPackage and iosPackage, would still compile, so keep
    // the order in step with the GameProductData constructor.
    return GameProductData(s.productName, s.gameName, s.scoreEvent, s.interstitialEvent,
                           s.spendEvent, s.androidPackage, s.iosPackage, s.androidAdKey, s.iosAdKey,
                           s.anyBrainGameKey, s.anyBrainGameSecret, s.enableInterstitials,
                           s.enableRewardVideos, s.adUnitOnGameOver, s.adUnitOnSecondChances,
                           s.adUnitOnMidGame, s.adUnitOnLevelComplete, s.adUnitOnGameRewards);
}

void KAVOPlatformGameConnector::LoadPlatform(const std::vector<engine::Canvas*>& cameras,
                                             Action onPlatformOpened, Action onPlatformClosed,
                                             Action onPauseBtnClicked,
                                             LanguageAction onLocalizationChange,
                                             InteractionAction onGameInteractionsAllowed) {
    // A later load reuses the facade already built. If the template returned null, _platform is
    // still empty and the next load tries again.
    if (!_platform && _platformTemplate) {
        _platform = _platformTemplate(gameObject());
    }
    // Not treated as a failure: the load carries on, so the slots are filled even though no facade
    // will use them.
    if (!_platform) {
        engine::Log::Info(
            "KAVOPlatformGameConnector: this build has no KAVO platform; the game runs on "
            "its own (no ads, no tokens)");
    }

    // The slots are filled before the platform starts, so an event raised while it loads already
    // finds the game's handlers.
    OnPlatformOpened.Set(std::move(onPlatformOpened));
    OnPlatformClosed.Set(std::move(onPlatformClosed));
    OnPauseButtonClicked.Set(std::move(onPauseBtnClicked));
    // Drops handlers left from an earlier ad or spend. OnTokensCredited and OnStreakTokensClaimed
    // are not touched in this method, so what the game put there before loading stays.
    OnAdClosed.Clear();
    OnAdRewardSuccess.Clear();
    OnAdFailedToShow.Clear();
    OnSpendTokensComplete.Clear();
    OnSpendTokensFailed.Clear();
    OnLocalizationChange.Set(std::move(onLocalizationChange));
    OnGameInteractionsAllowed.Set(std::move(onGameInteractionsAllowed));

    GameProductData gpData = ProductData();
    _platform.Call([&](PlatformFacade& platform) {
        // Sent ahead of LoadPlatform so the facade has the depth when it starts. With the switch
        // off, platformCameraDepth has no effect.
        if (_settings.adjustCameraProperties)
            platform.SetCameraVariables(_settings.platformCameraDepth);
        platform.LoadPlatform(cameras, gpData, *this, _gameEventSystem);
    });
    // Needs the facade, so it comes after the build. A colour the game set before the first load
    // reached nothing, and a repeated load puts the settings' colour back over one set since.
    SetPlatformButtonColor(_settings.platformButtonColor);
}

void KAVOPlatformGameConnector::SetPlatformButtonColor(engine::Color color) {
    _platform.Call(&PlatformFacade::SetPlatformButtonColor, color);
}

void KAVOPlatformGameConnector::StartNewGamePlay(int32_t level) {
    _platform.Call(&PlatformFacade::StartNewGame, level);
}

// The lambda selects the overload, as &PlatformFacade::UpdateGameData alone names two functions
// and cannot be deduced. Callers must pass exactly an int64_t or a float score: in
// UpdateGameData(12.5f, 100) the int converts equally well to either, so the call is ambiguous and
// does not compile.
void KAVOPlatformGameConnector::UpdateGameData(float gamePlayTime, int64_t gameScore) {
    _platform.Call(
        [&](PlatformFacade& platform) { platform.UpdateGameData(gamePlayTime, gameScore); });
}

void KAVOPlatformGameConnector::UpdateGameData(float gamePlayTime, float gameScorePercent) {
    _platform.Call(
        [&](PlatformFacade& platform) { platform.UpdateGameData(gamePlayTime, gameScorePercent); });
}

// The facade takes level before nextGameState, the reverse of the order here. As with
// UpdateGameData, the type of the score alone decides between the int64_t and the float version.
void KAVOPlatformGameConnector::EndCurrentGamePlay(float finalGameTime, int64_t finalGameScore,
                                                   bool prepareToShowAds, GameStates nextGameState,
                                                   int32_t level) {
    _platform.Call([&](PlatformFacade& platform) {
        platform.EndGame(finalGameTime, finalGameScore, prepareToShowAds, level, nextGameState);
    });
}

void KAVOPlatformGameConnector::EndCurrentGamePlay(float finalGameTime, float finalGameScorePercent,
                                                   bool prepareToShowAds, GameStates nextGameState,
                                                   int32_t level) {
    _platform.Call([&](PlatformFacade& platform) {
        platform.EndGame(finalGameTime, finalGameScorePercent, prepareToShowAds, level,
                         nextGameState);
    });
}

void KAVOPlatformGameConnector::UpdateGameState(GameStates nextGameState) {
    _platform.Call(&PlatformFacade::OnGameStateChange, nextGameState);
}

// The five readiness questions differ only in the placement they name. Each must match its Show
// method, or the game would ask about one ad and play another; second chances use TRYAGAIN in
// both.
bool KAVOPlatformGameConnector::IsGameOverAdReady() {
    return _platform.Ask(false, &PlatformFacade::IsAdReady, AdPlacementType::GAMEOVER);
}

bool KAVOPlatformGameConnector::IsSecondChancesAdReady() {
    return _platform.Ask(false, &PlatformFacade::IsAdReady, AdPlacementType::TRYAGAIN);
}

bool KAVOPlatformGameConnector::IsMidGameAdReady() {
    return _platform.Ask(false, &PlatformFacade::IsAdReady, AdPlacementType::MID_GAME);
}

bool KAVOPlatformGameConnector::IsLevelCompleteAdReady() {
    return _platform.Ask(false, &PlatformFacade::IsAdReady, AdPlacementType::LEVEL_COMPLETE);
}

bool KAVOPlatformGameConnector::IsInGameRewardAdReady() {
    return _platform.Ask(false, &PlatformFacade::IsAdReady, AdPlacementType::INGAME_REWARD);
}

// The five Show methods below all end here. Readiness is not checked, so asking first is up to the
// game.
void KAVOPlatformGameConnector::ShowAd(AdPlacementType adPlacementType, bool awardScoreTokens,
                                       Action onAdClosed, Action onAdFailure,
                                       Action onAdRewardSuccess) {
    // Stored before the facade is called, so an outcome reported during that call reaches these
    // handlers and not the previous ad's. They stay in the slots after they have run, until
    // replaced or cleared.
    OnAdClosed.Set(std::move(onAdClosed));
    OnAdFailedToShow.Set(std::move(onAdFailure));
    OnAdRewardSuccess.Set(std::move(onAdRewardSuccess));
    // The game waits for an outcome: without a platform there is no ad, and that is it.
    if (!_platform) {
        // Runs before ShowAd returns, so the caller's state must be ready by then. The slot is
        // invoked because onAdFailure itself has been moved from.
        OnAdFailedToShow.Invoke();
        return;
    }
    _platform.Call(&PlatformFacade::ShowAd, adPlacementType, awardScoreTokens);
}

void KAVOPlatformGameConnector::ShowGameOverAd(bool awardScoreTokens, Action onAdClosed,
                                               Action onAdFailure, Action onAdRewardSuccess) {
    ShowAd(AdPlacementType::GAMEOVER, awardScoreTokens, std::move(onAdClosed),
           std::move(onAdFailure), std::move(onAdRewardSuccess));
}

void KAVOPlatformGameConnector::ShowSecondChanceAd(bool awardScoreTokens, Action onAdClosed,
                                                   Action onAdFailure, Action onAdRewardSuccess) {
    ShowAd(AdPlacementType::TRYAGAIN, awardScoreTokens, std::move(onAdClosed),
           std::move(onAdFailure), std::move(onAdRewardSuccess));
}

void KAVOPlatformGameConnector::ShowMidGameAd(bool awardScoreTokens, Action onAdClosed,
                                              Action onAdFailure, Action onAdRewardSuccess) {
    ShowAd(AdPlacementType::MID_GAME, awardScoreTokens, std::move(onAdClosed),
           std::move(onAdFailure), std::move(onAdRewardSuccess));
}

void KAVOPlatformGameConnector::ShowLevelCompleteAd(bool awardScoreTokens, Action onAdClosed,
                                                    Action onAdFailure, Action onAdRewardSuccess) {
    ShowAd(AdPlacementType::LEVEL_COMPLETE, awardScoreTokens, std::move(onAdClosed),
           std::move(onAdFailure), std::move(onAdRewardSuccess));
}

void KAVOPlatformGameConnector::ShowInGameRewardAd(bool awardScoreTokens, Action onAdClosed,
                                                   Action onAdFailure, Action onAdRewardSuccess) {
    ShowAd(AdPlacementType::INGAME_REWARD, awardScoreTokens, std::move(onAdClosed),
           std::move(onAdFailure), std::move(onAdRewardSuccess));
}

// Follows the pattern of ShowAd: handlers first, then either an immediate failure or the request.
// The outcome callbacks carry no item index, so a handler that needs it must capture it.
void KAVOPlatformGameConnector::SpendTokens(Action onSuccess, Action onFailure, int32_t itemIndex) {
    OnSpendTokensComplete.Set(std::move(onSuccess));
    OnSpendTokensFailed.Set(std::move(onFailure));
    // The game waits for an outcome: without a platform nothing can be spent.
    if (!_platform) {
        OnSpendTokensFailed.Invoke();
        return;
    }
    _platform.Call(&PlatformFacade::SpendTokens, itemIndex);
}

bool KAVOPlatformGameConnector::CanSpendTokens(int32_t itemIndex) {
    return _platform.Ask(false, &PlatformFacade::CanSpendTokens, itemIndex);
}

// A result of 0 may just mean that no platform is loaded, so it does not show that the item costs
// nothing.
int32_t KAVOPlatformGameConnector::GetSpendEventTokenAmount(int32_t itemIndex) {
    return _platform.Ask(0, &PlatformFacade::GetSpendEventTokenAmount, itemIndex);
}

bool KAVOPlatformGameConnector::UserIsValid() {
    return _platform.Ask(false, &PlatformFacade::UserIsAMember);
}

std::string KAVOPlatformGameConnector::GetUserCurrentLanguageCode() {
    return _platform.Ask(std::string("en"), &PlatformFacade::GetUserCurrentLanguageCode);
}

void KAVOPlatformGameConnector::OnPlatformHasOpened() {
    OnPlatformOpened.Invoke();
}

void KAVOPlatformGameConnector::OnPlatformHasClosed() {
    OnPlatformClosed.Invoke();
}

void KAVOPlatformGameConnector::OnPauseButtonWasClicked() {
    OnPauseButtonClicked.Invoke();
}

// Placement, unit and mode go only into the log line. The game's handler gets no arguments and has
// to know its placement from the ShowAd call that set it.
void KAVOPlatformGameConnector::OnAdClosedEvent(AdPlacementType placement, AdUnit unit,
                                                AdUnitChoice adMode) {
    PlatformDebugConsole::Print(AdEventLine(
        "KAVOPlatformGameConnector OnAdClosedEvent() adPlacementType ", placement, unit, adMode));
    OnAdClosed.Invoke();
}

void KAVOPlatformGameConnector::OnAdRewardSuccessEvent(AdPlacementType placement, AdUnit unit,
                                                       AdUnitChoice adMode) {
    PlatformDebugConsole::Print(
        AdEventLine("KAVOPlatformGameConnector OnAdRewardSuccessEvent() adPlacementType ",
                    placement, unit, adMode));
    OnAdRewardSuccess.Invoke();
}

// Reaches the same slot that ShowAd invokes when there is no platform, so the game handles both
// cases with one handler.
void KAVOPlatformGameConnector::OnAdFailedToShowEvent(AdPlacementType placement, AdUnit unit,
                                                      AdUnitChoice adMode) {
    PlatformDebugConsole::PrintError(
        AdEventLine("KAVOPlatformGameConnector OnAdFailedToShowFailedEvent() adPlacementType ",
                    placement, unit, adMode));
    OnAdFailedToShow.Invoke();
}

void KAVOPlatformGameConnector::OnSpendTokenComplete() {
    PlatformDebugConsole::Print("KAVOPlatformGameConnector OnSpendTokenComplete()");
    OnSpendTokensComplete.Invoke();
}

void KAVOPlatformGameConnector::OnSpendTokenFailed() {
    PlatformDebugConsole::PrintError("KAVOPlatformGameConnector OnSpendTokenFailed()");
    OnSpendTokensFailed.Invoke();
}

// No method of this class fills this slot or the streak one; the game sets them directly, and
// until then the event has no effect.
void KAVOPlatformGameConnector::OnTokensCreditedEvent() {
    OnTokensCredited.Invoke();
}

void KAVOPlatformGameConnector::OnStreakTokensClaimedEvent() {
    OnStreakTokensClaimed.Invoke();
}

// Handlers receive a reference to the caller's string, so one that needs the code later must copy
// it.
void KAVOPlatformGameConnector::OnLocalizationLanguageChange(const std::string& languageCode) {
    OnLocalizationChange.Invoke(languageCode);
}

// The value is passed on without being remembered: a repeated value calls the handlers again, and
// a handler set later is not told the current one.
void KAVOPlatformGameConnector::ChangeGameInteractionsAllowed(bool allowed) {
    OnGameInteractionsAllowed.Invoke(allowed);
}

}  // namespace kavo
