/*
 * Gives the enums of an analytics record their lower-case text form. Each function returns a
 * string literal, so callers may keep the pointer and must not free it. The switches have no
 * default case, which lets a compiler warn when a new enumerator is left out; a value outside the
 * enumerators reaches the return at the end.
 */
#include "platform/analytics/GameAnalyticsRecord.h"

namespace kavo {

const char* ToString(GAAdAction action) {
    switch (action) {
        case GAAdAction::Undefined:
            return "undefined";
        case GAAdAction::Clicked:
            return "clicked";
        case GAAdAction::Show:
            return "show";
        case GAAdAction::FailedShow:
            return "failed_show";
        case GAAdAction::RewardReceived:
            return "reward_received";
        case GAAdAction::Request:
            return "request";
        case GAAdAction::Loaded:
            return "loaded";
    }
    return "undefined";
}

const char* ToString(GAAdType type) {
    switch (type) {
        case GAAdType::Undefined:
            return "undefined";
        case GAAdType::RewardedVideo:
            return "rewarded_video";
        case GAAdType::Interstitial:
            return "interstitial";
    }
    return "undefined";
}

const char* ToString(GAAdError reason) {
    switch (reason) {
        case GAAdError::Unknown:
            return "unknown";
        case GAAdError::Offline:
            return "offline";
        case GAAdError::NoFill:
            return "no_fill";
        case GAAdError::InternalError:
            return "internal_error";
        case GAAdError::InvalidRequest:
            return "invalid_request";
        case GAAdError::UnableToPrecache:
            return "unable_to_precache";
    }
    return "unknown";
}

// The closing return agrees with the record's default severity, which is Error.
const char* ToString(GAErrorSeverity severity) {
    switch (severity) {
        case GAErrorSeverity::Debug:
            return "debug";
        case GAErrorSeverity::Info:
            return "info";
        case GAErrorSeverity::Warning:
            return "warning";
        case GAErrorSeverity::Error:
            return "error";
        case GAErrorSeverity::Critical:
            return "critical";
    }
    return "error";
}

// An unlisted value reads as "design", the kind a new record starts with.
const char* ToString(GameAnalyticsRecord::Kind kind) {
    switch (kind) {
        case GameAnalyticsRecord::Kind::Progression:
            return "progression";
        case GameAnalyticsRecord::Kind::Design:
            return "design";
        case GameAnalyticsRecord::Kind::Ad:
            return "ad";
        // Shares its text with plain Ad records, so the text alone cannot tell the two apart; code
        // that needs the difference must look at the kind itself.
        case GameAnalyticsRecord::Kind::AdWithReason:
            return "ad";
        case GameAnalyticsRecord::Kind::Error:
            return "error";
    }
    return "design";
}

}  // namespace kavo
