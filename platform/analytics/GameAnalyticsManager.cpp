/*
 * Turns platform happenings into GameAnalyticsRecord values and hands them to the client. A funnel
 * step gets a prefixed name, is checked against its completion mark in the preferences, and is
 * sent and then marked; design, ad and error events keep no such state and go out on every call.
 * First-time steps also need the funnel flag, so it must be set before the first of them. Ad
 * events arrive as text that is mapped to enums, and a non-empty error text turns them into
 * reports with a reason.
 */
#include "platform/analytics/GameAnalyticsManager.h"

#include <initializer_list>

#include "engine/core/Log.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/analytics/AnalyticsNames.h"
#include "platform/analytics/IGameAnalyticsClient.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {

namespace {

// The search is for case-sensitive substrings, so a part also matches inside a longer word or
// number.
bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts)
        if (text.find(part) != std::string_view::npos)
            return true;
    return false;
}

}  // namespace

GameAnalyticsManager::GameAnalyticsManager(IGameAnalyticsClient& client,
                                           ProtectedPreferences& prefs,
                                           std::function<bool()> playingGame)
    : _client(&client), _prefs(&prefs), _playingGame(std::move(playingGame)) {}

// An absent flag reads as 0, so the funnel is inactive until the setter has run. Getter and setter
// both go through Store(), unlike the completion marks, and must change together.
bool GameAnalyticsManager::FirstTimeFunnelActive() const {
    return _prefs->Store().GetInt(KEY_FIRST_TIME_FUNNEL_ACTIVE, 0) > 0;
}

void GameAnalyticsManager::FirstTimeFunnelActive(bool /*active*/) {
    _prefs->Store().SetInt(KEY_FIRST_TIME_FUNNEL_ACTIVE, 1);
}

// The funnel prefix is part of the event name, so a step found in both funnels has two marks:
// "SU_SignUpSuccess" gives "ga_su_signupsuccess" and "FT_SignUpSuccess" gives
// "ga_ft_signupsuccess". Changing this format would orphan the stored marks and let finished steps
// be sent again.
std::string GameAnalyticsManager::CompleteKey(std::string_view eventName) {
    return std::string(PREFIX_GAME_ANALYTICS) + ToLowerAscii(eventName);
}

bool GameAnalyticsManager::GetIsComplete(std::string_view eventName) const {
    return _prefs->ReadInt(CompleteKey(eventName), 0) > 0;
}

void GameAnalyticsManager::SetIsComplete(std::string_view eventName) {
    std::string key = CompleteKey(eventName);
    _prefs->WriteInt(key, 1);
    engine::Log::Info("GameAnalyticsManager::SetIsComplete::eventName:  " + std::string(eventName) +
                      ",  key:  " + key);
}

// Callers must check GetIsComplete first, since nothing here does. The name is copied into the
// record because it is needed again for the mark.
void GameAnalyticsManager::SendProgression(std::string name, GameAnalyticsRecord::Fields fields) {
    GameAnalyticsRecord record;
    record.kind = GameAnalyticsRecord::Kind::Progression;
    record.name = name;
    record.fields = std::move(fields);
    _client->Send(record);
    // Marking comes after sending, so an exception from Send leaves the step open for a later try.
    // After a normal return the step counts as done, because Send reports no result.
    SetIsComplete(name);
}

void GameAnalyticsManager::ProgressionEvent(ProgressionEventsSignUp eventType) {
    std::string name = std::string(PREFIX_SIGN_UP) + std::string(ToString(eventType));
    if (GetIsComplete(name))
        return;
    SendProgression(std::move(name), {});
}

void GameAnalyticsManager::ProgressionEvent(ProgressionEventsFirstTime eventType) {
    std::string name = std::string(PREFIX_FIRST_TIME) + std::string(ToString(eventType));
    // A step reached before the funnel starts is neither sent nor marked, so it can still be sent
    // when it is reached again.
    if (!FirstTimeFunnelActive() || GetIsComplete(name))
        return;
    SendProgression(std::move(name), {});
}

// Shares its mark with the overload that takes no parameter: whichever is called first for a step
// is sent, and the later call is skipped.
void GameAnalyticsManager::ProgressionEvent(ProgressionEventsFirstTime eventType,
                                            std::string_view paramName,
                                            std::string_view paramValue) {
    std::string name = std::string(PREFIX_FIRST_TIME) + std::string(ToString(eventType));
    if (!FirstTimeFunnelActive() || GetIsComplete(name))
        return;
    SendProgression(std::move(name), {{std::string(paramName), std::string(paramValue)}});
}

void GameAnalyticsManager::DesignEvent(DesignEvents eventType) {
    GameAnalyticsRecord record;
    record.kind = GameAnalyticsRecord::Kind::Design;
    record.name = std::string(ToString(eventType));
    _client->Send(record);
}

// The error text, not the action, picks the record kind: "ad-failed" with an empty error still
// goes out as a plain Ad record with the action FailedShow.
void GameAnalyticsManager::AdEvent(std::string_view actionStr, std::string_view adTypeStr,
                                   std::string_view sdkName, std::string_view paramName,
                                   std::string_view paramValue, std::string_view errorStr,
                                   std::string_view placement) {
    GAAdAction action = ActionFor(actionStr);
    GAAdType adType = AdTypeFor(adTypeStr);
    std::string where(placement);
    // The callback is asked only when the caller names no placement. It is tested before the call
    // because calling an empty std::function throws.
    if (where.empty())
        where = _playingGame && _playingGame() ? "MidGame" : "GameOver";
    if (errorStr.empty()) {
        GameAnalyticsRecord record;
        record.kind = GameAnalyticsRecord::Kind::Ad;
        record.action = action;
        record.adType = adType;
        record.sdkName = std::string(sdkName);
        record.placement = where;
        record.fields = {{std::string(paramName), std::string(paramValue)}};
        _client->Send(record);
        return;
    }
    PlatformDebugConsole::PrintError("AdFailedEvent " + std::string(actionStr) + " " +
                                     std::string(adTypeStr) + " " + where + " " +
                                     std::string(errorStr));
    // The custom field is not passed on; a report with a reason has no fields.
    AdFailedEvent(action, adType, errorStr, sdkName, where);
}

void GameAnalyticsManager::AdFailedEvent(GAAdAction action, GAAdType adType,
                                         std::string_view errorStr, std::string_view sdkName,
                                         std::string_view placement) {
    GameAnalyticsRecord record;
    record.kind = GameAnalyticsRecord::Kind::AdWithReason;
    record.action = action;
    record.adType = adType;
    record.sdkName = std::string(sdkName);
    record.placement = std::string(placement);
    record.reason = NoAdReason(sdkName, errorStr);
    _client->Send(record);
}

void GameAnalyticsManager::ErrorEvent(std::string_view errorStr) {
    GameAnalyticsRecord record;
    record.kind = GameAnalyticsRecord::Kind::Error;
    record.severity = GAErrorSeverity::Error;
    record.name = std::string(errorStr);
    _client->Send(record);
}

// Matching is exact, and the literals repeat the AD_ACTION_ constants of AnalyticEvents, so both
// must change together. Other text gives Undefined, and the event is still sent. AdTypeFor works
// the same way with the AD_TYPE_ constants.
GAAdAction GameAnalyticsManager::ActionFor(std::string_view actionStr) {
    if (actionStr == "ad-show")
        return GAAdAction::Show;
    if (actionStr == "ad-failed")
        return GAAdAction::FailedShow;
    if (actionStr == "ad-clicked")
        return GAAdAction::Clicked;
    if (actionStr == "ad-loaded")
        return GAAdAction::Loaded;
    if (actionStr == "ad-requested")
        return GAAdAction::Request;
    if (actionStr == "ad-receivedreward")
        return GAAdAction::RewardReceived;
    return GAAdAction::Undefined;
}

GAAdType GameAnalyticsManager::AdTypeFor(std::string_view adTypeStr) {
    if (adTypeStr == "ad-type-int")
        return GAAdType::Interstitial;
    if (adTypeStr == "ad-type-rv")
        return GAAdType::RewardedVideo;
    return GAAdType::Undefined;
}

// Error texts are read only for SDK names containing "IronSource"; others give Unknown. The tests
// run in order and the first match wins, so a text holding both "510" and "520" gives
// InternalError, while "error 1023" passes the first four tests and gives NoFill.
GAAdError GameAnalyticsManager::NoAdReason(std::string_view sdkName, std::string_view errorStr) {
    if (sdkName.find("IronSource") == std::string_view::npos)
        return GAAdError::Unknown;
    if (ContainsAny(errorStr, {"fe_told_not_ready"}))
        return GAAdError::UnableToPrecache;
    if (ContainsAny(errorStr, {"509"}))
        return GAAdError::NoFill;
    if (ContainsAny(errorStr, {"510"}))
        return GAAdError::InternalError;
    if (ContainsAny(errorStr, {"520"}))
        return GAAdError::Offline;
    if (ContainsAny(errorStr, {"1023", "526", "524"}))
        return GAAdError::NoFill;
    if (ContainsAny(errorStr, {"1022", "1036", "1037"}))
        return GAAdError::InvalidRequest;
    return GAAdError::Unknown;
}

// These names end up in the completion keys, so renaming one makes an already finished step look
// new on existing installations.
std::string_view GameAnalyticsManager::ToString(ProgressionEventsSignUp eventType) {
    switch (eventType) {
        case ProgressionEventsSignUp::Launch:
            return "Launch";
        case ProgressionEventsSignUp::TutorialStart:
            return "TutorialStart";
        case ProgressionEventsSignUp::TutorialEnd:
            return "TutorialEnd";
        case ProgressionEventsSignUp::SignUpView:
            return "SignUpView";
        case ProgressionEventsSignUp::SignUpEmailPop:
            return "SignUpEmailPop";
        case ProgressionEventsSignUp::SignUpClick:
            return "SignUpClick";
        case ProgressionEventsSignUp::SignUpSuccess:
            return "SignUpSuccess";
    }
    return "Unknown";
}

std::string_view GameAnalyticsManager::ToString(ProgressionEventsFirstTime eventType) {
    switch (eventType) {
        case ProgressionEventsFirstTime::SignUpSuccess:
            return "SignUpSuccess";
        case ProgressionEventsFirstTime::AcceptTerms:
            return "AcceptTerms";
        case ProgressionEventsFirstTime::Verify:
            return "Verify";
        case ProgressionEventsFirstTime::EarnToken:
            return "EarnToken";
        case ProgressionEventsFirstTime::Withdraw:
            return "Withdraw";
    }
    return "Unknown";
}

// Design events have no completion mark, so a changed name here affects only what the client is
// sent.
std::string_view GameAnalyticsManager::ToString(DesignEvents eventType) {
    switch (eventType) {
        case DesignEvents::HowToWithdrawIOTAOpen:
            return "HowToWithdrawIOTAOpen";
        case DesignEvents::DownloadFireFlyClicked:
            return "DownloadFireFlyClicked";
        case DesignEvents::DownloadTanglePayClicked:
            return "DownloadTanglePayClicked";
        case DesignEvents::LearnMoreFireFlyClicked:
            return "LearnMoreFireFlyClicked";
        case DesignEvents::LearnMoreTanglePayClicked:
            return "LearnMoreTanglePayClicked";
    }
    return "Unknown";
}

}  // namespace kavo
