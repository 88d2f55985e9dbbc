#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/LogScope.h"

namespace engine {

enum class LogLevel { Log = 0, Warning = 1, Error = 2, Exception = 3, Assert = 4 };

// The name of a level as shown in log lines ("Log", "Warning", ...).
std::string_view LogLevelName(LogLevel level);

// The engine log: every layer writes here, and listeners (the developer console, a file, a
// test) receive each line. Safe to call from any thread; listeners run on the writing thread,
// under the log's lock, so they must not write to the log themselves.
//
// Never pass a password, a token, a refresh token or a secret to the log.
class Log {
  public:
    using Listener = std::function<void(LogLevel, std::string_view)>;
    // One line with the context it was written in (see LogScope).
    struct Entry {
        LogLevel level = LogLevel::Log;
        std::string_view message;
        const LogContext& context;
    };
    using EntryListener = std::function<void(const Entry&)>;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Log, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Exception(std::string_view message) { Write(LogLevel::Exception, message); }

    static EventToken AddListener(Listener listener);
    static void RemoveListener(EventToken token);
    // Listeners that also want each line's context; the same rules as AddListener. The
    // context is built only while one of these listens.
    static EventToken AddEntryListener(EntryListener listener);
    static void RemoveEntryListener(EventToken token);

    // Lines at or above this level are also echoed to stderr (Warning by default).
    static void SetConsoleLevel(LogLevel level);
    // Turns the stderr echo off entirely (tests that expect errors use this).
    static void SetConsoleEcho(bool on);
};

// Adds a listener for its lifetime and removes it when it goes.
class ScopedLogListener {
  public:
    explicit ScopedLogListener(Log::Listener listener)
        : token_(Log::AddListener(std::move(listener))) {}
    ~ScopedLogListener() { Log::RemoveListener(token_); }
    ScopedLogListener(const ScopedLogListener&) = delete;
    ScopedLogListener& operator=(const ScopedLogListener&) = delete;

  private:
    EventToken token_;
};

}  // namespace engine
