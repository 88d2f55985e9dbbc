#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Sprite.h"
#include "platform/economy/IPendingStreakAward.h"
#include "platform/imagecache/IconSet.h"
#include "platform/imagecache/ImageDatabase.h"
#include "platform/rest/IStreaksInventory.h"

namespace kavo {

// The play streaks of the maker's apps as the back end last reported them, one item per app,
// with each app's icon from the image cache (the default icon until it has been downloaded).
// The REST client fills it from every streak reply; the tokens manager asks it for the
// pending reward before a claim; the streak views listen to its updates.
//
// The image database (may be null: default icons only) must outlive it. Main thread only.
class StreaksInventory final : public IStreaksInventory, public IPendingStreakAward {
  public:
    // One app's streak, with its picture.
    struct Item : IStreaksInventory::Item {
        engine::SpritePtr Sprite;
    };
    using Items = std::vector<Item>;

    StreaksInventory(ImageDatabase* imageDatabase, engine::SpritePtr defaultIcon);

    const Items& GetItems() const { return _items; }
    bool IsInitialized() const { return _initialized; }
    // Once: listens to the image database (initialising it with the same owner).
    void Initialize(engine::Component& owner) override;
    // Replaces the items (ignored before initialisation), asks for their icons and refreshes.
    void UpdateInventory(const std::vector<IStreaksInventory::Item>& items) override;
    void UpdateImages(const ImageDatabase::ImageMap& images);
    // Derives each item's picture, app index and claimed flag, then raises the update event.
    void RefreshSprites();

    // The image name of an icon URL; empty when it gives none.
    static std::string ExtractFileNameFromURL(std::string_view url);
    // The whole number after the last "-" of a product name; 0 when there is none.
    static int32_t ExtractAppIndexFromName(std::string_view name);

    bool HasPendingAward(std::string_view productName) const override;
    int32_t GetPendingAward(std::string_view productName) const override;

    // Raised with the items after every refresh. Listeners are added, never removed.
    engine::Event<const Items&> InventoryUpdatedEventHandler;
    // Raised when the claim window opens (true) and closes (false).
    engine::Event<bool> ClaimToggledHandler;

  private:
    const Item* Find(std::string_view productName) const;

    IconSet _icons;
    Items _items;
    bool _initialized = false;
};

}  // namespace kavo
