#include "platform/core/KAVOPlatformGameConnector.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {
namespace {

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

void KAVOPlatformGameConnector::OnDestroy() { ClearHandlers(); }

GameProductData KAVOPlatformGameConnector::ProductData() const {
    const Settings& s = _settings;
    return GameProductData(s.productName, s.gameName, s.scoreEvent, s.interstitialEvent,
                           s.spendEvent, s.androidPackage, s.iosPackage, s.androidAdKey,
                           s.iosAdKey, s.anyBrainGameKey, s.anyBrainGameSecret,
                           s.enableInterstitials, s.enableRewardVideos, s.adUnitOnGameOver,
                           s.adUnitOnSecondChances, s.adUnitOnMidGame, s.adUnitOnLevelComplete,
                           s.adUnitOnGameRewards);
}

void KAVOPlatformGameConnector::LoadPlatform(const std::vector<engine::Canvas*>& cameras,
                                             Action onPlatformOpened, Action onPlatformClosed,
                                             Action onPauseBtnClicked,
                                             LanguageAction onLocalizationChange,
                                             InteractionAction onGameInteractionsAllowed) {
    if (_platform == nullptr && _platformTemplate) {
        _platform = _platformTemplate(gameObject());
    }
    if (_platform == nullptr) {
        engine::Log::Info(
            "KAVOPlatformGameConnector: this build has no KAVO platform; the game runs on "
            "its own (no ads, no tokens)");
    }

    OnPlatformOpened.Set(std::move(onPlatformOpened));
    OnPlatformClosed.Set(std::move(onPlatformClosed));
    OnPauseButtonClicked.Set(std::move(onPauseBtnClicked));
    OnAdClosed.Clear();
    OnAdRewardSuccess.Clear();
    OnAdFailedToShow.Clear();
    OnSpendTokensComplete.Clear();
    OnSpendTokensFailed.Clear();
    OnLocalizationChange.Set(std::move(onLocalizationChange));
    OnGameInteractionsAllowed.Set(std::move(onGameInteractionsAllowed));

    GameProductData gpData = ProductData();
    if (_platform == nullptr)
        return;
    if (_settings.adjustCameraProperties)
        _platform->SetCameraVariables(_settings.platformCameraDepth);
    _platform->LoadPlatform(cameras, gpData, *this, _gameEventSystem);
    SetPlatformButtonColor(_settings.platformButtonColor);
}

void KAVOPlatformGameConnector::SetPlatformButtonColor(engine::Color color) {
    if (_platform != nullptr)
        _platform->SetPlatformButtonColor(color);
}

void KAVOPlatformGameConnector::StartNewGamePlay(int32_t level) {
    if (_platform != nullptr)
        _platform->StartNewGame(level);
}

void KAVOPlatformGameConnector::UpdateGameData(float gamePlayTime, int64_t gameScore) {
    if (_platform != nullptr)
        _platform->UpdateGameData(gamePlayTime, gameScore);
}

void KAVOPlatformGameConnector::UpdateGameData(float gamePlayTime, float gameScorePercent) {
    if (_platform != nullptr)
        _platform->UpdateGameData(gamePlayTime, gameScorePercent);
}

void KAVOPlatformGameConnector::EndCurrentGamePlay(float finalGameTime, int64_t finalGameScore,
                                                   bool prepareToShowAds,
                                                   GameStates nextGameState, int32_t level) {
    if (_platform != nullptr)
        _platform->EndGame(finalGameTime, finalGameScore, prepareToShowAds, level, nextGameState);
}

void KAVOPlatformGameConnector::EndCurrentGamePlay(float finalGameTime,
                                                   float finalGameScorePercent,
                                                   bool prepareToShowAds,
                                                   GameStates nextGameState, int32_t level) {
    if (_platform != nullptr)
        _platform->EndGame(finalGameTime, finalGameScorePercent, prepareToShowAds, level,
                           nextGameState);
}

void KAVOPlatformGameConnector::UpdateGameState(GameStates nextGameState) {
    if (_platform != nullptr)
        _platform->OnGameStateChange(nextGameState);
}

bool KAVOPlatformGameConnector::IsGameOverAdReady() {
    return _platform != nullptr && _platform->IsAdReady(AdPlacementType::GAMEOVER);
}

bool KAVOPlatformGameConnector::IsSecondChancesAdReady() {
    return _platform != nullptr && _platform->IsAdReady(AdPlacementType::TRYAGAIN);
}

bool KAVOPlatformGameConnector::IsMidGameAdReady() {
    return _platform != nullptr && _platform->IsAdReady(AdPlacementType::MID_GAME);
}

bool KAVOPlatformGameConnector::IsLevelCompleteAdReady() {
    return _platform != nullptr && _platform->IsAdReady(AdPlacementType::LEVEL_COMPLETE);
}

bool KAVOPlatformGameConnector::IsInGameRewardAdReady() {
    return _platform != nullptr && _platform->IsAdReady(AdPlacementType::INGAME_REWARD);
}

void KAVOPlatformGameConnector::ShowAd(AdPlacementType adPlacementType, bool awardScoreTokens,
                                       Action onAdClosed, Action onAdFailure,
                                       Action onAdRewardSuccess) {
    OnAdClosed.Set(std::move(onAdClosed));
    OnAdFailedToShow.Set(std::move(onAdFailure));
    OnAdRewardSuccess.Set(std::move(onAdRewardSuccess));
    if (_platform != nullptr)
        _platform->ShowAd(adPlacementType, awardScoreTokens);
}

void KAVOPlatformGameConnector::ShowGameOverAd(bool awardScoreTokens, Action onAdClosed,
                                               Action onAdFailure, Action onAdRewardSuccess) {
    ShowAd(AdPlacementType::GAMEOVER, awardScoreTokens, std::move(onAdClosed),
           std::move(onAdFailure), std::move(onAdRewardSuccess));
}

void KAVOPlatformGameConnector::ShowSecondChanceAd(bool awardScoreTokens, Action onAdClosed,
                                                   Action onAdFailure,
                                                   Action onAdRewardSuccess) {
    ShowAd(AdPlacementType::TRYAGAIN, awardScoreTokens, std::move(onAdClosed),
           std::move(onAdFailure), std::move(onAdRewardSuccess));
}

void KAVOPlatformGameConnector::ShowMidGameAd(bool awardScoreTokens, Action onAdClosed,
                                              Action onAdFailure, Action onAdRewardSuccess) {
    ShowAd(AdPlacementType::MID_GAME, awardScoreTokens, std::move(onAdClosed),
           std::move(onAdFailure), std::move(onAdRewardSuccess));
}

void KAVOPlatformGameConnector::ShowLevelCompleteAd(bool awardScoreTokens, Action onAdClosed,
                                                    Action onAdFailure,
                                                    Action onAdRewardSuccess) {
    ShowAd(AdPlacementType::LEVEL_COMPLETE, awardScoreTokens, std::move(onAdClosed),
           std::move(onAdFailure), std::move(onAdRewardSuccess));
}

void KAVOPlatformGameConnector::ShowInGameRewardAd(bool awardScoreTokens, Action onAdClosed,
                                                   Action onAdFailure,
                                                   Action onAdRewardSuccess) {
    ShowAd(AdPlacementType::INGAME_REWARD, awardScoreTokens, std::move(onAdClosed),
           std::move(onAdFailure), std::move(onAdRewardSuccess));
}

void KAVOPlatformGameConnector::SpendTokens(Action onSuccess, Action onFailure,
                                            int32_t itemIndex) {
    OnSpendTokensComplete.Set(std::move(onSuccess));
    OnSpendTokensFailed.Set(std::move(onFailure));
    if (_platform != nullptr)
        _platform->SpendTokens(itemIndex);
}

bool KAVOPlatformGameConnector::CanSpendTokens(int32_t itemIndex) {
    return _platform != nullptr && _platform->CanSpendTokens(itemIndex);
}

int32_t KAVOPlatformGameConnector::GetSpendEventTokenAmount(int32_t itemIndex) {
    return _platform != nullptr ? _platform->GetSpendEventTokenAmount(itemIndex) : 0;
}

bool KAVOPlatformGameConnector::UserIsValid() {
    return _platform != nullptr && _platform->UserIsAMember();
}

std::string KAVOPlatformGameConnector::GetUserCurrentLanguageCode() {
    return _platform != nullptr ? _platform->GetUserCurrentLanguageCode() : std::string("en");
}

void KAVOPlatformGameConnector::OnPlatformHasOpened() { OnPlatformOpened.Invoke(); }

void KAVOPlatformGameConnector::OnPlatformHasClosed() { OnPlatformClosed.Invoke(); }

void KAVOPlatformGameConnector::OnPauseButtonWasClicked() { OnPauseButtonClicked.Invoke(); }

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

void KAVOPlatformGameConnector::OnTokensCreditedEvent() {
    OnTokensCredited.Invoke();
}

void KAVOPlatformGameConnector::OnStreakTokensClaimedEvent() {
    OnStreakTokensClaimed.Invoke();
}

void KAVOPlatformGameConnector::OnLocalizationLanguageChange(const std::string& languageCode) {
    OnLocalizationChange.Invoke(languageCode);
}

void KAVOPlatformGameConnector::ChangeGameInteractionsAllowed(bool allowed) {
    OnGameInteractionsAllowed.Invoke(allowed);
}

}  // namespace kavo
