/*
 * Turns each game-analytics record into one JSON object and appends it to a file in the data
 * folder. Send starts with the time and the kind, adds the keys that belong to that kind, then the
 * custom fields, and hands the finished text to the file, which ends the line.
 */
#include "platform/analytics/JsonLinesGameAnalyticsClient.h"

#include <nlohmann/json.hpp>

#include "engine/services/DateTime.h"

namespace kavo {

JsonLinesGameAnalyticsClient::JsonLinesGameAnalyticsClient(const engine::DataFolder& folder,
                                                           const engine::IClock& clock,
                                                           std::string relativePath)
    : _file(folder, std::move(relativePath)), _clock(&clock) {}

void JsonLinesGameAnalyticsClient::Send(const GameAnalyticsRecord& record) {
    using Kind = GameAnalyticsRecord::Kind;
    nlohmann::json line = {{"utc", engine::DateTime::FromUtcTime(_clock->UtcNow()).ToIsoString()},
                           {"kind", ToString(record.kind)}};
    switch (record.kind) {
        case Kind::Progression:
            // The status is a constant: a progression line says complete whatever else the record
            // holds.
            line["status"] = "complete";
            line["name"] = record.name;
            break;
        case Kind::Design:
            line["name"] = record.name;
            break;
        case Kind::Ad:
        case Kind::AdWithReason:
            line["action"] = ToString(record.action);
            line["adType"] = ToString(record.adType);
            line["sdkName"] = record.sdkName;
            line["placement"] = record.placement;
            if (record.kind == Kind::AdWithReason)
                line["noAdReason"] = ToString(record.reason);
            break;
        case Kind::Error:
            line["severity"] = ToString(record.severity);
            line["message"] = record.name;
            break;
    }
    // Without custom fields the key is left out, not written as an empty object.
    if (!record.fields.empty()) {
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& [name, value] : record.fields)
            fields[name] = value;
        line["fields"] = std::move(fields);
    }
    // An indent of -1 keeps the object on one line. The replace handler swaps invalid UTF-8 for
    // U+FFFD, where the default one would throw.
    _file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace kavo
