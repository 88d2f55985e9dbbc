#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace kavo {

// The play-streak model on the device, as the REST client fills it.
class IStreaksInventory {
  public:
    // One app's streak. The REST client fills the fields that come from the back end; the
    // inventory derives the rest (the picture, the app's colour index, whether today's reward
    // was claimed).
    struct Item {
        std::string Name;  // the app's product name, ending in "-" and the app's index
        std::string IconUrl;
        int32_t Length = 0;  // days in the current streak
        bool NextRewardAvailable = false;
        bool HasPendingReward = false;
        int32_t PendingRewardAmount = 0;
        std::vector<int32_t> NextRewards;  // rewards of the coming days, in order
        int32_t AppIndex = 0;
        bool IsEmpty = false;
        bool IsClaimed = false;
    };

    virtual ~IStreaksInventory() = default;

    // Makes sure the inventory is initialised, with `owner` as its host component.
    virtual void Initialize(engine::Component& owner) = 0;
    // Replaces the items, in order.
    virtual void UpdateInventory(const std::vector<Item>& items) = 0;
};

}  // namespace kavo
