#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo::testing {

// Every line written to the engine's log while it lives, with the platform's own lines
// switched on and the console echo off.
class LogCapture {
  public:
    LogCapture()
        : wasShowing_(PlatformDebugConsole::_showDebug),
          listener_([this](engine::LogLevel, std::string_view line) {
              std::lock_guard<std::mutex> lock(mutex_);
              lines_.emplace_back(line);
          }) {
        PlatformDebugConsole::_showDebug = true;
        engine::Log::SetConsoleEcho(false);
    }
    ~LogCapture() {
        PlatformDebugConsole::_showDebug = wasShowing_;
        engine::Log::SetConsoleEcho(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    bool wasShowing_;
    engine::ScopedLogListener listener_;
};

}  // namespace kavo::testing
