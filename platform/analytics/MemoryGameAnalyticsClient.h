#pragma once

#include <vector>

#include "platform/analytics/IGameAnalyticsClient.h"

namespace kavo {

// A game-analytics client that keeps what it was sent, for tests.
class MemoryGameAnalyticsClient final : public IGameAnalyticsClient {
  public:
    void Send(const GameAnalyticsRecord& record) override { records.push_back(record); }

    std::vector<GameAnalyticsRecord> records;
};

}  // namespace kavo
