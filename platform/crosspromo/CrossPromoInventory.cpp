#include "platform/crosspromo/CrossPromoInventory.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/imagecache/ImageFileName.h"

namespace kavo {

CrossPromoInventory::CrossPromoInventory(ImageDatabase* imageDatabase,
                                         engine::SpritePtr defaultIcon)
    : _imageDatabase(imageDatabase), _defaultIcon(std::move(defaultIcon)) {}

void CrossPromoInventory::Initialize(engine::Component& owner) {
    if (_initialized)
        return;
    engine::Log::Info("KAVOPlatform.CrossPromo.CrossPromoInventory.Initialize::Initializer:  " +
                      owner.gameObject().Name());
    _initialized = true;
    InventoryUpdatedEventHandler.Clear();
    _items.clear();
    _images.clear();
    if (_imageDatabase != nullptr) {
        _imageDatabase->Initialize(owner);
        _imageDatabase->ImagesUpdatedHandler.Subscribe(
            [this](const ImageDatabase::ImageMap& images) { UpdateImages(images); });
        _images = _imageDatabase->Images();
        RefreshSprites();
    }
}

void CrossPromoInventory::UpdateInventory(const std::vector<ICrossPromoInventory::Item>& items) {
    if (!_initialized)
        return;
    _items.clear();
    for (const ICrossPromoInventory::Item& item : items) {
        Item made;
        static_cast<ICrossPromoInventory::Item&>(made) = item;
        _items.push_back(std::move(made));
    }
    if (_imageDatabase != nullptr) {
        for (const Item& item : _items)
            _imageDatabase->RequestDownload(item.IconUrl);
    }
    RefreshSprites();
}

void CrossPromoInventory::UpdateImages(const ImageDatabase::ImageMap& images) {
    _images = images;
    RefreshSprites();
}

void CrossPromoInventory::RefreshSprites() {
    for (Item& item : _items) {
        // Without an icon URL an app shows no picture at all.
        if (item.IconUrl.empty())
            continue;
        auto found = _images.find(ExtractFileNameFromURL(item.IconUrl));
        item.Sprite = found != _images.end() ? found->second : _defaultIcon;
    }
    InventoryUpdatedEventHandler.Invoke(_items);
}

std::string CrossPromoInventory::ExtractFileNameFromURL(std::string_view url) {
    return ImageFileName::FromUrl(url);
}

}  // namespace kavo
