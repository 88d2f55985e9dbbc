#pragma once

#include <functional>
#include <string>

#include "engine/ui/Sprite.h"
#include "platform/streaks/StreaksInventory.h"

namespace kavo {

class Streaks;

// Sample streaks of three of the maker's apps for the pictures and the layout check, with
// icons of our own art, so the streak views can be looked at without a back end.
class StreaksSamples {
  public:
    // The pictures, by the names they are asked for.
    static constexpr const char* kToday = "StreaksToday";
    static constexpr const char* kOverall = "StreaksOverall";
    static constexpr const char* kClaim = "StreaksClaim";
    // The product whose claim the pictures show.
    static constexpr const char* kProduct = "numbrawl-1";

    // Fills `inventory` (initialised): this product with a reward waiting on day 4, one app
    // claimed today on day 3, one on its first day; `art` gives a picture of the art folder.
    static void Fill(StreaksInventory& inventory,
                     const std::function<engine::SpritePtr(const std::string&)>& art);
    // Shows the view of that name, the claim open only for kClaim; false for another name.
    static bool Show(Streaks& streaks, const std::string& name);
};

}  // namespace kavo
