/*
 * Turns the JSON text of the streak settings into a filled struct and picks colours from it by app
 * index. LoadFile reads the file and passes its path on as the source to name in errors. FromJson
 * asks for the values key by key and calls Finish on each reader only after its last key.
 */
#include "platform/streaks/StreaksSettings.h"

#include <nlohmann/json.hpp>

#include "engine/ui/SettingsReader.h"
#include "engine/ui/Theme.h"

namespace kavo {

namespace {
constexpr std::string_view kWhat = "streak settings";
constexpr int kMaxApps = 64;
}  // namespace

// With three colours, index 4 gives 4 % 3 = 1, the second one. The check comes first because a
// negative index would turn huge in the cast and an empty list would mean a division by zero.
engine::Color StreaksSettings::AppColor(int appIndex) const {
    if (appIndex < 0 || AppColors.empty())
        return ColorEmptyAppIcon;
    return AppColors[static_cast<size_t>(appIndex) % AppColors.size()];
}

StreaksSettings StreaksSettings::FromJson(std::string_view text, std::string_view source,
                                          const engine::Theme& theme) {
    const nlohmann::json root = engine::SettingsReader::Parse(text, kWhat, source);
    engine::SettingsReader::ColorNames names = [&theme](std::string_view name, engine::Color& out) {
        return theme.ColorByName(name, out);
    };
    engine::SettingsReader r(root, "", kWhat, source, names);
    StreaksSettings s;
    // Written as an object "0", "1", ... so that each colour is named by its app index.
    engine::SettingsReader apps = r.Object("AppColors");
    // The indices must run without a gap: with "0", "1" and "3" the loop stops at 2 and does not
    // read "3". Nor does it read keys from "64" up.
    for (int i = 0; i < kMaxApps && apps.Has(std::to_string(i).c_str()); ++i)
        s.AppColors.push_back(apps.ColorValue(std::to_string(i).c_str()));
    apps.Finish();
    if (s.AppColors.empty())
        r.Fail("\"AppColors\" needs at least the colour of app index \"0\"");
    s.MaterialGlow = r.ColorValue("MaterialGlow");
    s.ColorEmptyAppIcon = r.ColorValue("ColorEmptyAppIcon");
    s.SpriteEmptyApp = r.String("SpriteEmptyApp");
    s.TodayMinGames = r.Int("TodayMinGames", 1, 32);
    s.TodayMaxPreviousClaims = r.Int("TodayMaxPreviousClaims", 0, 365);
    s.ColorUnclaimedFill = r.ColorValue("ColorUnclaimedFill");
    s.ColorUnclaimedOutline = r.ColorValue("ColorUnclaimedOutline");
    s.OverallMinGames = r.Int("OverallMinGames", 1, 32);
    s.OverallMinDays = r.Int("OverallMinDays", 1, 365);
    // The lower bound stays above zero, as the overall view's fills would not grow at a speed of
    // 0.
    s.FillSpeed = r.Float("FillSpeed", 0.001f, 1.0e6f);
    s.ColorViewButtonDefault = r.ColorValue("ColorViewButtonDefault");
    s.ColorViewButtonDark = r.ColorValue("ColorViewButtonDark");
    r.Finish();
    return s;
}

StreaksSettings StreaksSettings::LoadFile(const std::string& path, const engine::Theme& theme) {
    return FromJson(engine::SettingsReader::ReadFile(path, kWhat), path, theme);
}

}  // namespace kavo
