/*
 * Wires the desktop analytics together; members are built in declaration order, so the clients
 * must stay declared before the manager and the entry point that point to them.
 */
#include "platform/analytics/DesktopAnalytics.h"

namespace kavo {

DesktopAnalytics::DesktopAnalytics(const engine::DataFolder& folder, const engine::IClock& clock,
                                   ProtectedPreferences& prefs, std::function<bool()> playingGame,
                                   const IAuthServiceStatus* serviceStatus)
    : _general(folder, clock),
      _game(folder, clock),
      _gameAnalytics(_game, prefs, std::move(playingGame)),
      _events(_gameAnalytics, prefs, &_general, serviceStatus) {}

}  // namespace kavo
