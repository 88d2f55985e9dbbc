/*
 * Fills a log record and counts its repeats, so equal lines can share one record.
 */
#include "tools/console/LogMessage.h"

namespace devtools {

void LogMessage::Set(std::string logString, engine::LogContext stackTrace, LogType logType) {
    _logString = std::move(logString);
    _stackTrace = std::move(stackTrace);
    _logType = logType;
    _showStackTrace = false;
    _count = 0;
}

bool LogMessage::TryCollapse(const std::string& logString, const engine::LogContext& stackTrace,
                             LogType logType) {
    // The cheap type comparison comes first, so most of the string work is skipped when types
    // differ.
    if (logType != _logType || logString != _logString || !(stackTrace == _stackTrace))
        return false;
    ++_count;
    return true;
}

}  // namespace devtools
