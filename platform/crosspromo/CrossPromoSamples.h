#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "platform/crosspromo/CrossPromoInventory.h"

namespace kavo {

class CrossPromoUI;

// Sample apps of the maker for the pictures and the layout check, with icons of our own art,
// so the cross-promotion can be looked at without a back end.
class CrossPromoSamples {
  public:
    // The forms the screenshots show, by the names they are asked for: the multi window
    // collapsed and expanded, and the single window.
    static constexpr const char* kMulti = "CrossPromoMulti";
    static constexpr const char* kMultiExpanded = "CrossPromoMultiExpanded";
    static constexpr const char* kSingle = "CrossPromoSingle";

    // Fills `inventory` (initialised) with six sample apps; `art` gives a picture of the art
    // folder by file name ("brain.svg").
    static void Fill(CrossPromoInventory& inventory,
                     const std::function<engine::SpritePtr(const std::string&)>& art);
    // Opens the window of that name (its banner slides in over the next half second); false
    // for another name or while one is open (close it and let it slide out first).
    static bool Show(CrossPromoUI& ui, const std::string& name);
};

}  // namespace kavo
