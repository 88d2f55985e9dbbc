#pragma once

#include <string>

#include "platform/core/AdUnitChoice.h"

namespace kavo {

// The product settings the game hands to the platform when it loads it. A plain value.
class GameProductData {
  public:
    // Missing player-behaviour SDK credentials become PlatformConstants::ANYBRAIN_NO_ID.
    GameProductData(std::string productName, std::string gameName, std::string scoreEvent,
                    std::string interstitialEvent, std::string spendEvent,
                    std::string androidPackage, std::string iosPackage, std::string androidAdKey,
                    std::string iosAdKey, std::string anyBrainGameKey,
                    std::string anyBrainGameSecret, bool enableInterstitials,
                    bool enableRewardedVideos, AdUnitChoice gameOverAdUnitChoice,
                    AdUnitChoice tryAgainAdUnitChoice, AdUnitChoice midGameAdUnitChoice,
                    AdUnitChoice levelCompleteAdUnitChoice, AdUnitChoice gameRewardAdUnitChoice);

    // The product's name on the back end (request bodies and the product-name header).
    const std::string& ProductName() const { return _productName; }
    const std::string& GameName() const { return _gameName; }
    // Name of the token event that rewards score.
    const std::string& ScoreEvent() const { return _scoreEvent; }
    // Name of the token event tied to interstitial ads.
    const std::string& InterstitialEvent() const { return _interstitialEvent; }
    // Name of the token-spending event.
    const std::string& SpendEvent() const { return _spendEvent; }
    const std::string& AndroidPackage() const { return _androidPackage; }
    const std::string& IOSPackage() const { return _iosPackage; }
    // The ad-mediation SDK's app keys.
    const std::string& AndroidAdKey() const { return _androidAdKey; }
    const std::string& IOSAdKey() const { return _iosAdKey; }
    // Credentials of the player-behaviour analysis SDK.
    const std::string& AnyBrainGameKey() const { return _anyBrainGameKey; }
    const std::string& AnyBrainGameSecret() const { return _anyBrainGameSecret; }

    bool EnableInterstitials() const { return _enableInterstitials; }
    void EnableInterstitials(bool value) { _enableInterstitials = value; }
    bool EnableRewardedVideos() const { return _enableRewardedVideos; }
    void EnableRewardedVideos(bool value) { _enableRewardedVideos = value; }

    AdUnitChoice AdUnitChoiceOnGameOver() const { return _adUnitChoiceOnGameOver; }
    void AdUnitChoiceOnGameOver(AdUnitChoice value) { _adUnitChoiceOnGameOver = value; }
    AdUnitChoice AdUnitChoiceOnSecondChances() const { return _adUnitChoiceOnSecondChances; }
    void AdUnitChoiceOnSecondChances(AdUnitChoice value) { _adUnitChoiceOnSecondChances = value; }
    AdUnitChoice AdUnitChoiceOnMidGame() const { return _adUnitChoiceOnMidGame; }
    void AdUnitChoiceOnMidGame(AdUnitChoice value) { _adUnitChoiceOnMidGame = value; }
    AdUnitChoice AdUnitChoiceOnLevelComplete() const { return _adUnitChoiceOnLevelComplete; }
    void AdUnitChoiceOnLevelComplete(AdUnitChoice value) { _adUnitChoiceOnLevelComplete = value; }
    AdUnitChoice AdUnitChoiceOnGameRewards() const { return _adUnitChoiceOnGameRewards; }
    void AdUnitChoiceOnGameRewards(AdUnitChoice value) { _adUnitChoiceOnGameRewards = value; }

  private:
    std::string _productName;
    std::string _gameName;
    std::string _scoreEvent;
    std::string _interstitialEvent;
    std::string _spendEvent;
    std::string _androidPackage;
    std::string _iosPackage;
    std::string _androidAdKey;
    std::string _iosAdKey;
    std::string _anyBrainGameKey;
    std::string _anyBrainGameSecret;
    bool _enableInterstitials;
    bool _enableRewardedVideos;
    AdUnitChoice _adUnitChoiceOnGameOver;
    AdUnitChoice _adUnitChoiceOnSecondChances;
    AdUnitChoice _adUnitChoiceOnMidGame;
    AdUnitChoice _adUnitChoiceOnLevelComplete;
    AdUnitChoice _adUnitChoiceOnGameRewards;
};

}  // namespace kavo
