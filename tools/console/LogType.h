#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

namespace devtools {

// The engine's five kinds of log line, in the order the console lists its filters.
enum class LogType : uint8_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

inline constexpr size_t kLogTypeCount = 5;

inline constexpr std::array<LogType, kLogTypeCount> kLogTypes = {
    LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception};

inline LogType LogTypeOf(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Log:
            return LogType::Log;
        case engine::LogLevel::Warning:
            return LogType::Warning;
        case engine::LogLevel::Error:
            return LogType::Error;
        case engine::LogLevel::Exception:
            return LogType::Exception;
        case engine::LogLevel::Assert:
            return LogType::Assert;
    }
    return LogType::Log;
}

// The type's name in code and in sample lines ("Error", "Assert", ...).
inline std::string_view LogTypeName(LogType type) {
    static constexpr std::array<std::string_view, kLogTypeCount> kNames = {
        "Error", "Assert", "Warning", "Log", "Exception"};
    return kNames[static_cast<size_t>(type)];
}

// The term of the type's name on screen.
inline std::string_view LogTypeTerm(LogType type) {
    static constexpr std::array<std::string_view, kLogTypeCount> kTerms = {
        "console_type_error", "console_type_assert", "console_type_warning", "console_type_log",
        "console_type_exception"};
    return kTerms[static_cast<size_t>(type)];
}

}  // namespace devtools
