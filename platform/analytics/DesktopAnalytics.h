#pragma once

#include <functional>

#include "platform/analytics/AnalyticEvents.h"
#include "platform/analytics/GameAnalyticsManager.h"
#include "platform/analytics/JsonLinesGameAnalyticsClient.h"
#include "platform/analytics/JsonLinesGeneralAnalyticsClient.h"

namespace kavo {

// The catalogue as the desktop app runs it: both services write JSON lines to
// analytics/general.jsonl and analytics/game.jsonl in the data folder. Owns the clients, the
// game-analytics manager and the entry point; the folder, the clock, the preferences and the
// status must outlive it (the status may be null until the sign-in service exists, and then
// no general event is sent).
class DesktopAnalytics {
  public:
    DesktopAnalytics(const engine::DataFolder& folder, const engine::IClock& clock,
                     ProtectedPreferences& prefs, std::function<bool()> playingGame,
                     const IAuthServiceStatus* serviceStatus);
    DesktopAnalytics(const DesktopAnalytics&) = delete;
    DesktopAnalytics& operator=(const DesktopAnalytics&) = delete;

    AnalyticEvents& Events() { return _events; }
    GameAnalyticsManager& GameAnalytics() { return _gameAnalytics; }

  private:
    JsonLinesGeneralAnalyticsClient _general;
    JsonLinesGameAnalyticsClient _game;
    GameAnalyticsManager _gameAnalytics;
    AnalyticEvents _events;
};

}  // namespace kavo
