#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace kavo {

// The inventory of the maker's other apps, as the system manager fills it at start-up.
class ICrossPromoInventory {
  public:
    // One promoted app; the inventory adds its picture.
    struct Item {
        int32_t ProductID = 0;
        std::string Title;
        std::string Subtitle;
        std::string IconUrl;
        std::string IOSUrl;
        std::string AndroidUrl;  // a store package id
    };

    virtual ~ICrossPromoInventory() = default;

    // Makes sure the inventory is initialised, with `owner` as its host component.
    virtual void Initialize(engine::Component& owner) = 0;
    // Replaces the items, in order.
    virtual void UpdateInventory(const std::vector<Item>& items) = 0;
};

}  // namespace kavo
