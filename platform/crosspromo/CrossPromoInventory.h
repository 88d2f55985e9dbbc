#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Sprite.h"
#include "platform/facade/ICrossPromoInventory.h"
#include "platform/imagecache/IconSet.h"
#include "platform/imagecache/ImageDatabase.h"

namespace kavo {

// The maker's other apps as the back end lists them at start-up, each with its icon from the
// image cache (the default icon until it has been downloaded). The cross-promotion windows
// and the desktop's house ads listen to its updates.
//
// The image database (may be null: default icons only) must outlive it. Main thread only.
class CrossPromoInventory final : public ICrossPromoInventory {
  public:
    // One promoted app, with its picture.
    struct Item : ICrossPromoInventory::Item {
        engine::SpritePtr Sprite;
    };
    using Items = std::vector<Item>;

    CrossPromoInventory(ImageDatabase* imageDatabase, engine::SpritePtr defaultIcon);

    const Items& GetItems() const { return _items; }
    bool IsInitialized() const { return _initialized; }
    // Once: listens to the image database (initialising it with the same owner).
    void Initialize(engine::Component& owner) override;
    // Replaces the items (ignored before initialisation), asks for their icons and refreshes.
    void UpdateInventory(const std::vector<ICrossPromoInventory::Item>& items) override;
    void UpdateImages(const ImageDatabase::ImageMap& images);
    // Gives each item its picture, then raises the update event.
    void RefreshSprites();
    // The image name of an icon URL; empty when it gives none.
    static std::string ExtractFileNameFromURL(std::string_view url);

    // Raised with the items after every refresh. Listeners are added, never removed.
    engine::Event<const Items&> InventoryUpdatedEventHandler;

  private:
    IconSet _icons;
    Items _items;
    bool _initialized = false;
};

}  // namespace kavo
