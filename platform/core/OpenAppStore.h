#pragma once

#include <string>
#include <string_view>

#include "engine/services/Device.h"

namespace kavo {

// Opens the store page of an app.
class OpenAppStore {
  public:
    // Asks the system to open "market://details?id=" + androidId; appleId is not used.
    // Characters that could change what the address means are percent-encoded. False when
    // the system refused.
    static bool Open(std::string_view appleId, std::string_view androidId, engine::Device& device);
    // The store address of an Android package.
    static std::string StoreUrl(std::string_view androidId);
};

}  // namespace kavo
