#include "platform/analytics/DesktopAnalytics.h"

namespace kavo {

DesktopAnalytics::DesktopAnalytics(const engine::DataFolder& folder, const engine::IClock& clock,
                                   ProtectedPreferences& prefs, std::function<bool()> playingGame,
                                   const IAuthServiceStatus* serviceStatus)
    : general_(folder, clock),
      game_(folder, clock),
      gameAnalytics_(game_, prefs, std::move(playingGame)),
      events_(gameAnalytics_, prefs, &general_, serviceStatus) {}

}  // namespace kavo
