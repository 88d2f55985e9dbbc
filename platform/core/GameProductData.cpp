/*
 * Takes over the game's product settings by moving each string into its member, and replaces
 * missing analysis credentials on the way in. After construction only the ad switches and ad unit
 * choices can change.
 */
#include "platform/core/GameProductData.h"

#include <utility>

#include "platform/core/PlatformConstants.h"

namespace kavo {
namespace {

// Takes its argument by value so that a non-empty credential is moved through rather than copied.
// Key and secret are checked separately, so one can hold the placeholder while the other is real.
std::string OrNoId(std::string value) {
    return value.empty() ? std::string(PlatformConstants::ANYBRAIN_NO_ID) : std::move(value);
}

}  // namespace

// The eleven strings come first and share one type, so the compiler does not notice two swapped
// arguments; the same holds for the two switches and the five choices. tryAgainAdUnitChoice is the
// one read back through AdUnitChoiceOnSecondChances.
GameProductData::GameProductData(
    std::string productName, std::string gameName, std::string scoreEvent,
    std::string interstitialEvent, std::string spendEvent, std::string androidPackage,
    std::string iosPackage, std::string androidAdKey, std::string iosAdKey,
    std::string anyBrainGameKey, std::string anyBrainGameSecret, bool enableInterstitials,
    bool enableRewardedVideos, AdUnitChoice gameOverAdUnitChoice, AdUnitChoice tryAgainAdUnitChoice,
    AdUnitChoice midGameAdUnitChoice, AdUnitChoice levelCompleteAdUnitChoice,
    AdUnitChoice gameRewardAdUnitChoice)
    : _productName(std::move(productName)),
      _gameName(std::move(gameName)),
      _scoreEvent(std::move(scoreEvent)),
      _interstitialEvent(std::move(interstitialEvent)),
      _spendEvent(std::move(spendEvent)),
      _androidPackage(std::move(androidPackage)),
      _iosPackage(std::move(iosPackage)),
      _androidAdKey(std::move(androidAdKey)),
      _iosAdKey(std::move(iosAdKey)),
      _anyBrainGameKey(OrNoId(std::move(anyBrainGameKey))),
      _anyBrainGameSecret(OrNoId(std::move(anyBrainGameSecret))),
      _enableInterstitials(enableInterstitials),
      _enableRewardedVideos(enableRewardedVideos),
      _adUnitChoiceOnGameOver(gameOverAdUnitChoice),
      _adUnitChoiceOnSecondChances(tryAgainAdUnitChoice),
      _adUnitChoiceOnMidGame(midGameAdUnitChoice),
      _adUnitChoiceOnLevelComplete(levelCompleteAdUnitChoice),
      _adUnitChoiceOnGameRewards(gameRewardAdUnitChoice) {}

}  // namespace kavo
