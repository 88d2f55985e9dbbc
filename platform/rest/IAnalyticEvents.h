#pragma once

#include <string_view>

namespace kavo {

// The analytics entry point, as far as the REST client uses it.
class IAnalyticEvents {
  public:
    virtual ~IAnalyticEvents() = default;

    // A platform event without parameters ("rest_get_user_data", ...).
    virtual void RecordFirebasePlatformEvent(std::string_view eventName) = 0;
};

}  // namespace kavo
