#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/IGeneralAnalyticsClient.h"

namespace kavo {

// A general analytics client that keeps what it was sent, for tests.
class MemoryGeneralAnalyticsClient final : public IGeneralAnalyticsClient {
  public:
    struct Event {
        std::string name;
        Params params;
        bool operator==(const Event&) const = default;
    };

    void LogEvent(std::string_view name, const Params& params) override {
        events.push_back({std::string(name), params});
    }

    std::vector<Event> events;
};

}  // namespace kavo
