/*
 * Keeps the list of promoted apps and pairs each with a picture from the icon set. New items and
 * new images both end in RefreshSprites, which assigns the pictures and raises the update event.
 * Initialize has to come before UpdateInventory, which does nothing until then.
 */
#include "platform/crosspromo/CrossPromoInventory.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/imagecache/ImageFileName.h"

namespace kavo {

CrossPromoInventory::CrossPromoInventory(ImageDatabase* imageDatabase,
                                         engine::SpritePtr defaultIcon)
    : _icons(imageDatabase, std::move(defaultIcon)) {}

void CrossPromoInventory::Initialize(engine::Component& owner) {
    // A repeated call must stop here, or it would drop the listeners and items gathered since the
    // first.
    if (_initialized)
        return;
    engine::Log::Info("KAVOPlatform.CrossPromo.CrossPromoInventory.Initialize::Initializer:  " +
                      owner.gameObject().Name());
    _initialized = true;
    // Subscriptions made before this point are lost; listeners have to subscribe after
    // initialisation.
    InventoryUpdatedEventHandler.Clear();
    _items.clear();
    // Without a database there is nothing to show yet: the first update refreshes.
    if (_icons.Attach(owner, [this] { RefreshSprites(); }))
        RefreshSprites();
}

void CrossPromoInventory::UpdateInventory(const std::vector<ICrossPromoInventory::Item>& items) {
    if (!_initialized)
        return;
    _items.clear();
    for (const ICrossPromoInventory::Item& item : items) {
        Item made;
        // Copies the base part only; the picture follows in RefreshSprites.
        static_cast<ICrossPromoInventory::Item&>(made) = item;
        _items.push_back(std::move(made));
    }
    for (const Item& item : _items)
        _icons.Request(item.IconUrl);
    RefreshSprites();
}

void CrossPromoInventory::UpdateImages(const ImageDatabase::ImageMap& images) {
    _icons.SetImages(images);
    RefreshSprites();
}

void CrossPromoInventory::RefreshSprites() {
    for (Item& item : _items) {
        // Without an icon URL an app shows no picture at all.
        if (item.IconUrl.empty())
            continue;
        item.Sprite = _icons.For(item.IconUrl);
    }
    // Raised for an empty list too, which is how listeners learn that no apps are left.
    InventoryUpdatedEventHandler.Invoke(_items);
}

std::string CrossPromoInventory::ExtractFileNameFromURL(std::string_view url) {
    return ImageFileName::FromUrl(url);
}

}  // namespace kavo
