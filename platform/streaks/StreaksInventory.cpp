/*
 * Holds the streak items and works out the fields the views need from what was reported. New items
 * and new images both end in RefreshSprites, which fills in those fields and raises the update
 * event. Initialize has to come first, since updates before it are dropped and it clears both
 * events. The lookups by product name read the same list.
 */
#include "platform/streaks/StreaksInventory.h"

#include <charconv>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/imagecache/ImageFileName.h"

namespace kavo {

StreaksInventory::StreaksInventory(ImageDatabase* imageDatabase, engine::SpritePtr defaultIcon)
    : _icons(imageDatabase, std::move(defaultIcon)) {}

void StreaksInventory::Initialize(engine::Component& owner) {
    if (_initialized)
        return;
    engine::Log::Info("KAVOPlatform.Streaks.StreaksInventory.Initialize::Initializer:  " +
                      owner.gameObject().Name());
    _initialized = true;
    InventoryUpdatedEventHandler.Clear();
    ClaimToggledHandler.Clear();
    _items.clear();
    // Refreshed with or without a database: the views hear of the (empty) items either way.
    _icons.Attach(owner, [this] { RefreshSprites(); });
    RefreshSprites();
}

void StreaksInventory::UpdateInventory(const std::vector<IStreaksInventory::Item>& items) {
    if (!_initialized)
        return;
    _items.clear();
    for (const IStreaksInventory::Item& item : items) {
        Item made;
        // Copies the reported part only; the picture is filled in by RefreshSprites.
        static_cast<IStreaksInventory::Item&>(made) = item;
        _items.push_back(std::move(made));
    }
    for (const Item& item : _items)
        _icons.Request(item.IconUrl);
    RefreshSprites();
}

void StreaksInventory::UpdateImages(const ImageDatabase::ImageMap& images) {
    _icons.SetImages(images);
    RefreshSprites();
}

void StreaksInventory::RefreshSprites() {
    for (Item& item : _items) {
        // An app without an icon URL shows the default icon.
        item.Sprite = _icons.For(item.IconUrl);
        item.AppIndex = ExtractAppIndexFromName(item.Name);
        // A name that gives no positive number marks an empty slot, so "app-0" counts as empty
        // just like "app".
        item.IsEmpty = item.AppIndex <= 0;
        // A Length of 3 with neither flag set is claimed; the same Length with a pending reward is
        // not.
        item.IsClaimed = !(item.NextRewardAvailable || item.HasPendingReward) && item.Length > 0;
    }
    // Listeners receive the live list, which the next update replaces, so anything they keep must
    // be a copy.
    InventoryUpdatedEventHandler.Invoke(_items);
}

std::string StreaksInventory::ExtractFileNameFromURL(std::string_view url) {
    return ImageFileName::FromUrl(url);
}

// "my-app-12" gives 12. Cutting at the last dash means no minus sign reaches the parser, so the
// result is not negative. A number too large for 32 bits is reported as an error and gives 0.
int32_t StreaksInventory::ExtractAppIndexFromName(std::string_view name) {
    const size_t dash = name.find_last_of('-');
    if (dash == std::string_view::npos)
        return 0;
    const std::string_view digits = name.substr(dash + 1);
    int32_t index = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // "app-2b" or "app-" name no app: the item stays an empty slot.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return 0;
    return index;
}

// The name must match exactly and the first match wins. The pointer is good until the items are
// next replaced.
const StreaksInventory::Item* StreaksInventory::Find(std::string_view productName) const {
    for (const Item& item : _items)
        if (item.Name == productName)
            return &item;
    return nullptr;
}

bool StreaksInventory::HasPendingAward(std::string_view productName) const {
    const Item* item = Find(productName);
    return item != nullptr && item->HasPendingReward;
}

// Gives the amount as reported without looking at HasPendingReward, and 0 for an unknown product.
int32_t StreaksInventory::GetPendingAward(std::string_view productName) const {
    const Item* item = Find(productName);
    return item != nullptr ? item->PendingRewardAmount : 0;
}

}  // namespace kavo
