#pragma once

#include <string>
#include <string_view>

namespace kavo {

// The platform's logging entry point. Every platform subsystem writes its diagnostic lines
// here; they reach the engine log (information level) only when a build switches them on
// before the platform starts. Main thread only, like the rest of the platform.
//
// Never pass a password, a token, a refresh token or a secret.
class PlatformDebugConsole {
  public:
    // Writes _preTag + message when _showDebug is on and either _showOnlyTestLogs is off or
    // the line is a test line.
    static void Print(std::string_view message, bool testing = false);
    // The same as Print; the name only tells the reader that the line reports a problem.
    static void PrintError(std::string_view message, bool testing = false);

    // Master switch of all output; off at start.
    static bool _showDebug;
    // When on, only lines marked as test lines are written; off at start.
    static bool _showOnlyTestLogs;
    // Written before every line; empty at start.
    static std::string _preTag;
};

}  // namespace kavo
