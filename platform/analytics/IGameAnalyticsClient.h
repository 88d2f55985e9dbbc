#pragma once

#include "platform/analytics/GameAnalyticsRecord.h"

namespace kavo {

// The game-analytics service: progression (always with the status "complete"), design, ad
// and error events. It is called unconditionally; buffering is the client's own concern.
class IGameAnalyticsClient {
  public:
    virtual ~IGameAnalyticsClient() = default;

    virtual void Send(const GameAnalyticsRecord& record) = 0;
};

}  // namespace kavo
