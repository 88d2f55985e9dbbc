/*
 * Writes each named event as one JSON object on its own line in a data-folder file: the time, the
 * name and, when there are some, the parameters as a nested object.
 */
#include "platform/analytics/JsonLinesGeneralAnalyticsClient.h"

#include <nlohmann/json.hpp>

#include "engine/services/DateTime.h"

namespace kavo {

JsonLinesGeneralAnalyticsClient::JsonLinesGeneralAnalyticsClient(const engine::DataFolder& folder,
                                                                 const engine::IClock& clock,
                                                                 std::string relativePath)
    : _file(folder, std::move(relativePath)), _clock(&clock) {}

void JsonLinesGeneralAnalyticsClient::LogEvent(std::string_view name, const Params& params) {
    nlohmann::json line = {{"utc", engine::DateTime::FromUtcTime(_clock->UtcNow()).ToIsoString()},
                           {"event", std::string(name)}};
    if (!params.empty()) {
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& [key, value] : params)
            fields[key] = value;
        line["params"] = std::move(fields);
    }
    // Indent -1 gives the single line the file needs; invalid UTF-8 in the event is replaced, so
    // dump does not throw on it.
    _file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace kavo
