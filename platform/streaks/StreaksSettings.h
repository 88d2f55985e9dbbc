#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
struct Theme;
}

namespace kavo {

// The look and the counts of the streak views and the claim window, from
// settings/streaks.json. Colours are written "#RRGGBB[AA]" or as a colour role of the theme.
struct StreaksSettings {
    // Colour per app index, from index 0 (an app "x-3" has the fourth colour).
    std::vector<engine::Color> AppColors;
    engine::Color MaterialGlow;  // the glow added to claimed fills
    engine::Color ColorEmptyAppIcon;
    std::string SpriteEmptyApp;  // the empty slot's picture, in the art folder
    int TodayMinGames = 3;
    int TodayMaxPreviousClaims = 6;
    engine::Color ColorUnclaimedFill;
    engine::Color ColorUnclaimedOutline;
    int OverallMinGames = 3;
    int OverallMinDays = 7;
    float FillSpeed = 600.0f;  // UI units a second the overall view's fills grow by
    engine::Color ColorViewButtonDefault;
    engine::Color ColorViewButtonDark;

    // The colour of an app index; indices past the list wrap round, a negative one is the
    // empty slot's.
    engine::Color AppColor(int appIndex) const;

    static constexpr std::string_view kFileName = "settings/streaks.json";
    // Every key must be there and none may be unknown. Throws std::runtime_error naming
    // `source` and the key at fault.
    static StreaksSettings FromJson(std::string_view text, std::string_view source,
                                    const engine::Theme& theme);
    static StreaksSettings LoadFile(const std::string& path, const engine::Theme& theme);
};

}  // namespace kavo
