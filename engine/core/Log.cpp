/*
 * Sends each line through one process-wide state under a single mutex: first the stderr echo, then
 * the plain listeners, then those that want context. Adding, removing and configuring take the
 * same mutex, so they never overlap a line being written.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    Event<LogLevel, std::string_view> listeners;
    Event<const Log::Entry&> entryListeners;
    LogLevel consoleLevel = LogLevel::Warning;
    bool consoleEcho = true;
};

// Built on first use, so code running during static initialisation can already log.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log:
            return "Log";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Exception:
            return "Exception";
        case LogLevel::Assert:
            return "Assert";
    }
    return "Log";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Held while listeners run. The mutex is not recursive, so a listener must not add or remove
    // listeners or change console settings either.
    std::lock_guard lock(s.mutex);
    // The level filters the echo alone: at Warning (1), a Log line (0) stays off stderr but still
    // reaches the listeners.
    if (s.consoleEcho && level >= s.consoleLevel) {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(message.size()), message.data());
    }
    s.listeners.Invoke(level, message);
    if (!s.entryListeners.Empty()) {
        // Entry refers to this local and to the caller's message, so a listener must copy whatever
        // it keeps beyond the call.
        const LogContext context = LogScope::Current();
        s.entryListeners.Invoke(Entry{level, message, context});
    }
}

EventToken Log::AddEntryListener(EntryListener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.entryListeners.Subscribe(std::move(listener));
}

void Log::RemoveEntryListener(EventToken token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.entryListeners.Unsubscribe(token);
}

EventToken Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.listeners.Subscribe(std::move(listener));
}

void Log::RemoveListener(EventToken token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.Unsubscribe(token);
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

void Log::SetConsoleEcho(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleEcho = on;
}

}  // namespace engine
