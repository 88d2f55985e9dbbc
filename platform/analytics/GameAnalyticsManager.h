#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/analytics/GameAnalyticsRecord.h"

namespace kavo {

class IGameAnalyticsClient;
class ProtectedPreferences;

// The game-analytics side of the catalogue: the sign-up and first-time funnels (each step
// sent at most once per installation, remembered in the preference store), design events, ad
// events with their no-ad reasons, and error events.
//
// Holds references to the client and the preferences; both must outlive it. Main thread only.
class GameAnalyticsManager {
  public:
    // The sign-up funnel.
    enum class ProgressionEventsSignUp : int32_t {
        Launch = 0,
        TutorialStart = 1,
        TutorialEnd = 2,
        SignUpView = 3,
        SignUpEmailPop = 4,
        SignUpClick = 5,
        SignUpSuccess = 6,
    };
    // The first-time funnel, which starts at a sign-up success on this device.
    enum class ProgressionEventsFirstTime : int32_t {
        SignUpSuccess = 0,
        AcceptTerms = 1,
        Verify = 2,
        EarnToken = 3,
        Withdraw = 4,
    };
    // Design events; the event name is the member name.
    enum class DesignEvents : int32_t {
        HowToWithdrawIOTAOpen = 0,
        DownloadFireFlyClicked = 1,
        DownloadTanglePayClicked = 2,
        LearnMoreFireFlyClicked = 3,
        LearnMoreTanglePayClicked = 4,
    };

    static constexpr std::string_view PREFIX_GAME_ANALYTICS = "ga_";
    static constexpr std::string_view PREFIX_SIGN_UP = "SU_";
    static constexpr std::string_view PREFIX_FIRST_TIME = "FT_";
    static constexpr std::string_view KEY_FIRST_TIME_FUNNEL_ACTIVE = "ga_first_time_funnel_active";

    // `playingGame` tells whether a game is being played (the placement of an ad event that
    // names none); empty means never.
    GameAnalyticsManager(IGameAnalyticsClient& client, ProtectedPreferences& prefs,
                         std::function<bool()> playingGame = {});

    bool FirstTimeFunnelActive() const;
    // Writes 1 whatever the value given: the funnel, once started, stays started.
    void FirstTimeFunnelActive(bool active);
    bool GetIsComplete(std::string_view eventName) const;
    void SetIsComplete(std::string_view eventName);

    void ProgressionEvent(ProgressionEventsSignUp eventType);
    void ProgressionEvent(ProgressionEventsFirstTime eventType);
    void ProgressionEvent(ProgressionEventsFirstTime eventType, std::string_view paramName,
                          std::string_view paramValue);
    void DesignEvent(DesignEvents eventType);
    // An ad event with one custom field; a non-empty error text makes it a no-ad report.
    void AdEvent(std::string_view actionStr, std::string_view adTypeStr, std::string_view sdkName,
                 std::string_view paramName, std::string_view paramValue, std::string_view errorStr,
                 std::string_view placement);
    void AdFailedEvent(GAAdAction action, GAAdType adType, std::string_view errorStr,
                       std::string_view sdkName, std::string_view placement);
    void ErrorEvent(std::string_view errorStr);

    static GAAdAction ActionFor(std::string_view actionStr);
    static GAAdType AdTypeFor(std::string_view adTypeStr);
    // The no-ad reason read from an SDK's error text.
    static GAAdError NoAdReason(std::string_view sdkName, std::string_view errorStr);
    static std::string_view ToString(ProgressionEventsSignUp eventType);
    static std::string_view ToString(ProgressionEventsFirstTime eventType);
    static std::string_view ToString(DesignEvents eventType);

  private:
    static std::string CompleteKey(std::string_view eventName);
    void SendProgression(std::string name, GameAnalyticsRecord::Fields fields);

    IGameAnalyticsClient* _client;
    ProtectedPreferences* _prefs;
    std::function<bool()> _playingGame;
};

}  // namespace kavo
