#pragma once

#include "engine/core/Clock.h"
#include "platform/analytics/IGameAnalyticsClient.h"
#include "platform/analytics/JsonLinesFile.h"

namespace kavo {

// The desktop's game-analytics client: one JSON line per event, {"utc":"...","kind":"...",
// ...} with the record's fields, in a file of the data folder. The folder and the clock must
// outlive the client.
class JsonLinesGameAnalyticsClient final : public IGameAnalyticsClient {
  public:
    static constexpr const char* kDefaultFile = "analytics/game.jsonl";

    JsonLinesGameAnalyticsClient(const engine::DataFolder& folder, const engine::IClock& clock,
                                 std::string relativePath = kDefaultFile);

    void Send(const GameAnalyticsRecord& record) override;

  private:
    JsonLinesFile _file;
    const engine::IClock* _clock;
};

}  // namespace kavo
