#pragma once

#include <array>
#include <string>

#include "engine/core/LogScope.h"
#include "tools/console/ConsoleSettings.h"
#include "tools/console/LogType.h"

namespace devtools {

// One line of the console's list: the text, the context it was written in (shown in place of
// a stack trace), its type and how often it repeated. A plain record: the list keeps
// thousands, and only the rows in view have objects that show one (LogMessageRow).
class LogMessage {
  public:
    // Which types the list shows, by type number.
    using Filter = std::array<bool, kLogTypeCount>;

    LogMessage() = default;
    LogMessage(std::string logString, engine::LogContext stackTrace, LogType logType) {
        Set(std::move(logString), std::move(stackTrace), logType);
    }

    // Fills a new line: its context starts hidden and its counter at 0 (hidden).
    void Set(std::string logString, engine::LogContext stackTrace, LogType logType);
    // Absorbs a repeat: false unless type, text and context all equal; then the counter
    // (repeats after the first occurrence) goes up by one.
    bool TryCollapse(const std::string& logString, const engine::LogContext& stackTrace,
                     LogType logType);
    // Shows or hides the line's context.
    void ButtonPressed() { _showStackTrace = !_showStackTrace; }
    // Whether the line is shown under `filter`.
    bool UpdateIsOn(const Filter& filter) const { return filter[static_cast<size_t>(_logType)]; }

    const std::string& LogString() const { return _logString; }
    const engine::LogContext& StackTrace() const { return _stackTrace; }
    LogType Type() const { return _logType; }
    bool ShowStackTrace() const { return _showStackTrace; }
    int Count() const { return _count; }
    // The counter shows once a line repeated.
    bool CountVisible() const { return _count > 0; }

  private:
    std::string _logString;
    engine::LogContext _stackTrace;
    LogType _logType = LogType::Log;
    bool _showStackTrace = false;
    int _count = 0;
};

}  // namespace devtools
