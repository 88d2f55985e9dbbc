#pragma once

#include <string_view>

#include "engine/core/Clock.h"
#include "platform/analytics/IGeneralAnalyticsClient.h"
#include "platform/analytics/JsonLinesFile.h"

namespace kavo {

// The desktop's general analytics client: one JSON line per event,
// {"utc":"...","event":"...","params":{...}}, in a file of the data folder.
// The folder and the clock must outlive the client.
class JsonLinesGeneralAnalyticsClient final : public IGeneralAnalyticsClient {
  public:
    static constexpr const char* kDefaultFile = "analytics/general.jsonl";

    JsonLinesGeneralAnalyticsClient(const engine::DataFolder& folder, const engine::IClock& clock,
                                    std::string relativePath = kDefaultFile);

    void LogEvent(std::string_view name, const Params& params) override;

  private:
    JsonLinesFile _file;
    const engine::IClock* _clock;
};

}  // namespace kavo
