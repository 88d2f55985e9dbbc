/*
 * Filters diagnostic lines through static switches shared by all callers and writes those that
 * pass, tag first.
 */
#include "platform/core/PlatformDebugConsole.h"

#include "engine/core/Log.h"

namespace kavo {

bool PlatformDebugConsole::_showDebug = false;
bool PlatformDebugConsole::_showOnlyTestLogs = false;
std::string PlatformDebugConsole::_preTag;

void PlatformDebugConsole::Print(std::string_view message, bool testing) {
    // With both switches on, Print("x") stops here and Print("x", true) is written.
    if (!_showDebug || (_showOnlyTestLogs && !testing))
        return;
    std::string line;
    line.reserve(_preTag.size() + message.size());
    line.append(_preTag).append(message);
    engine::Log::Info(line);
}

void PlatformDebugConsole::PrintError(std::string_view message, bool testing) {
    Print(message, testing);
}

}  // namespace kavo
