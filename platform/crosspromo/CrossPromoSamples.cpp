/*
 * Loads an inventory with fixed sample apps and opens a cross-promotion window by name. Fill goes
 * through the same update methods as real data, so the inventory's listeners are told as usual.
 * Show opens the window itself rather than through CrossPromoUI::Open, so it neither needs items
 * nor uses up a turn of the alternation.
 */
#include "platform/crosspromo/CrossPromoSamples.h"

#include "engine/core/GameObject.h"
#include "platform/crosspromo/CrossPromoBanner.h"
#include "platform/crosspromo/CrossPromoUI.h"
#include "platform/crosspromo/WindowMulti.h"
#include "platform/crosspromo/WindowSingle.h"
#include "platform/imagecache/SampleIcon.h"

namespace kavo {

void CrossPromoSamples::Fill(CrossPromoInventory& inventory,
                             const std::function<engine::SpritePtr(const std::string&)>& art) {
    struct Sample {
        const char* title;
        const char* subtitle;
        const char* art;
    };
    // Product names: they read the same in every language.
    const Sample samples[] = {
        {"Tile Tactics", "Slide, stack and clear the board before it fills up.", "plus.svg"},
        {"Word Hop", "One letter at a time from cat to dog.", "minus.svg"},
        {"Brain Sprint", "Sixty seconds, one hundred puzzles.", "brain.svg"},
        {"Split Second", "Divide the field faster than your rival.", "divide.svg"},
        {"Times Tower", "Build the tallest tower of products.", "times.svg"},
        {"Aura Drift", "Steer the light through the night sky.", "aura.svg"},
    };
    std::vector<ICrossPromoInventory::Item> items;
    ImageDatabase::ImageMap images;
    // The six samples get the ids 2 to 7, which also number their icon names and package names.
    int id = 2;
    for (const Sample& s : samples) {
        ICrossPromoInventory::Item item;
        item.ProductID = id;
        item.Title = s.title;
        item.Subtitle = s.subtitle;
        // The picture is stored under the file name without its extension: id 2 gives the key
        // sample-icon-2 and a URL ending in sample-icon-2.jpg. Key and URL must stay in step for
        // the icon to be found.
        const std::string name = "sample-icon-" + std::to_string(id);
        item.IconUrl = "https://example.invalid/icons/" + name + ".jpg";
        item.AndroidUrl = "com.example.sample" + std::to_string(id);
        // The first stands for a downloaded icon: an opaque picture, rounded by the cache.
        images[name] = id == 2 ? SampleIcon::Photo(name, 0x4FE3FF) : art(s.art);
        items.push_back(item);
        ++id;
    }
    // Images go first, so that the refresh in UpdateInventory already has them at hand.
    inventory.UpdateImages(images);
    inventory.UpdateInventory(items);
}

bool CrossPromoSamples::Show(CrossPromoUI& ui, const std::string& name) {
    CrossPromoWindow* window = nullptr;
    if (name == kMulti || name == kMultiExpanded)
        window = &ui.Multi();
    else if (name == kSingle)
        window = &ui.Single();
    // Any other name leaves the window null.
    if (window == nullptr || ui.IsOpen())
        return false;
    ui.ViewObject().SetActive(true);
    // Nobody waits for the closing here, hence the callback that does nothing.
    window->Open([] {});
    // As the expand button leaves it, without the animation.
    if (name == kMultiExpanded)
        ui.Multi().Expand(true);
    return true;
}

}  // namespace kavo
