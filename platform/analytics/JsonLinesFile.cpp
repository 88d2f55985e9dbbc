/*
 * Appends lines to a file in the data folder, opening it anew for each call, so a failed write
 * does not stop later tries.
 */
#include "platform/analytics/JsonLinesFile.h"

#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace kavo {

JsonLinesFile::JsonLinesFile(const engine::DataFolder& folder, std::string relativePath)
    : _folder(&folder), _relativePath(std::move(relativePath)) {}

bool JsonLinesFile::Append(std::string_view jsonLine) {
    auto path = _folder->Resolve(_relativePath);
    bool ok = false;
    if (path.Ok()) {
        std::error_code ec;
        // The error code is not checked because a missing directory makes the open below fail.
        std::filesystem::create_directories(path.Value().parent_path(), ec);
        std::string line(jsonLine);
        line.push_back('\n');
        std::ofstream out(path.Value(), std::ios::binary | std::ios::app);
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        // Flushing before the check brings out write errors that buffering would still hide.
        out.flush();
        ok = static_cast<bool>(out);
    }
    if (!ok && !_reportedFailure) {
        _reportedFailure = true;
        engine::Log::Warning("Analytics: cannot write to " + _relativePath +
                             "; analytics lines are dropped");
    }
    return ok;
}

}  // namespace kavo
