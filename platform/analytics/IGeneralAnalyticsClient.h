#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavo {

// The general analytics service: named events with up to two text parameters. The names and
// parameters arrive already formed; the client only delivers them.
class IGeneralAnalyticsClient {
  public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    virtual ~IGeneralAnalyticsClient() = default;

    virtual void LogEvent(std::string_view name, const Params& params) = 0;
};

}  // namespace kavo
