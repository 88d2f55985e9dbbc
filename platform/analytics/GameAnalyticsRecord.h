#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kavo {

// What an ad event reports the SDK did.
enum class GAAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
// The kind of ad an ad event is about.
enum class GAAdType { Undefined, RewardedVideo, Interstitial };
// Why no ad could be shown.
enum class GAAdError { Unknown, Offline, NoFill, InternalError, InvalidRequest, UnableToPrecache };
enum class GAErrorSeverity { Debug, Info, Warning, Error, Critical };

const char* ToString(GAAdAction action);
const char* ToString(GAAdType type);
const char* ToString(GAAdError reason);
const char* ToString(GAErrorSeverity severity);

// One event sent to the game-analytics service, as its clients deliver and store it.
struct GameAnalyticsRecord {
    enum class Kind { Progression, Design, Ad, AdWithReason, Error };
    using Fields = std::vector<std::pair<std::string, std::string>>;

    Kind kind = Kind::Design;
    // Progression and design events: the event name; error events: the message.
    std::string name;
    // Ad events.
    GAAdAction action = GAAdAction::Undefined;
    GAAdType adType = GAAdType::Undefined;
    std::string sdkName;
    std::string placement;
    GAAdError reason = GAAdError::Unknown;
    GAErrorSeverity severity = GAErrorSeverity::Error;
    // Custom fields of progression and ad events.
    Fields fields;

    bool operator==(const GameAnalyticsRecord&) const = default;
};

const char* ToString(GameAnalyticsRecord::Kind kind);

}  // namespace kavo
