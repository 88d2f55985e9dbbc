/*
 * Turns a theme's JSON into a Theme and answers lookups by text style and by colour name. LoadFile
 * reads the file's text and hands it to FromJson, with the path as the source that errors name.
 * FromJson takes the five sections in turn, each through a nested reader that is finished once its
 * keys have been read, and finishes the root last. One table ties colour names to members, and
 * both FromJson and ColorByName walk it, so the two know the same names.
 */
#include "engine/ui/Theme.h"

#include <array>
#include <utility>

#include "engine/ui/SettingsReader.h"

namespace engine {

namespace {

constexpr std::string_view kWhat = "theme settings";
constexpr float kBig = 10000.0f;

using ColorField = Color Theme::Colors::*;
// A new colour role needs a row here as well as its member in Theme::Colors, or it can be neither
// loaded nor looked up by name. The stated size must match the rows: set too large, it would leave
// entries with null keys, which ColorByName cannot compare with a name.
constexpr std::array<std::pair<const char*, ColorField>, 19> kColorRoles{{
    {"text", &Theme::Colors::text},
    {"mutedText", &Theme::Colors::mutedText},
    {"buttonFill", &Theme::Colors::buttonFill},
    {"buttonFillTop", &Theme::Colors::buttonFillTop},
    {"buttonBorder", &Theme::Colors::buttonBorder},
    {"clockRing", &Theme::Colors::clockRing},
    {"warningFill", &Theme::Colors::warningFill},
    {"card", &Theme::Colors::card},
    {"cardBorder", &Theme::Colors::cardBorder},
    {"backdrop", &Theme::Colors::backdrop},
    {"accent", &Theme::Colors::accent},
    {"titleShadow", &Theme::Colors::titleShadow},
    {"tryAgainFill", &Theme::Colors::tryAgainFill},
    {"dangerFill", &Theme::Colors::dangerFill},
    {"floatingTime", &Theme::Colors::floatingTime},
    {"floatingScore", &Theme::Colors::floatingScore},
    {"groundTop", &Theme::Colors::groundTop},
    {"groundBottom", &Theme::Colors::groundBottom},
    {"surface", &Theme::Colors::surface},
}};

}  // namespace

float Theme::SizeOf(TextStyle style) const {
    switch (style) {
        case TextStyle::Title:
            return type.title;
        case TextStyle::Heading:
            return type.heading;
        case TextStyle::Body:
            return type.body;
        case TextStyle::Caption:
            return type.caption;
        case TextStyle::Figure:
            return type.figure;
    }
    return type.body;
}

FontFace Theme::FaceOf(TextStyle style) {
    return style == TextStyle::Title || style == TextStyle::Heading || style == TextStyle::Figure
               ? FontFace::Bold
               : FontFace::Regular;
}

// The match is exact and case-sensitive: "accent" is found, "Accent" is not. On false, `out` keeps
// the value it had.
bool Theme::ColorByName(std::string_view name, Color& out) const {
    for (const auto& [key, field] : kColorRoles) {
        if (name == key) {
            out = colors.*field;
            return true;
        }
    }
    return false;
}

Theme Theme::FromJson(std::string_view text, std::string_view source) {
    const nlohmann::json root = SettingsReader::Parse(text, kWhat, source);
    SettingsReader r(root, "", kWhat, source);
    Theme t;
    {
        SettingsReader c = r.Object("colors");
        for (const auto& [key, field] : kColorRoles)
            t.colors.*field = c.ColorValue(key);
        c.Finish();
    }
    {
        SettingsReader s = r.Object("type");
        t.type.title = s.Float("title", 8, 400);
        t.type.heading = s.Float("heading", 8, 400);
        t.type.body = s.Float("body", 8, 400);
        t.type.caption = s.Float("caption", 8, 400);
        t.type.figure = s.Float("figure", 8, 400);
        // A fraction, unlike the sizes above it: with a body size of 44 and a floor of 0.6, a
        // label may shrink to 26.4.
        t.type.shrinkFloor = s.Float("shrinkFloor", 0.2f, 1.0f);
        s.Finish();
    }
    {
        SettingsReader s = r.Object("radii");
        t.radii.card = s.Float("card", 0, 512);
        t.radii.field = s.Float("field", 0, 512);
        t.radii.chip = s.Float("chip", 0, 512);
        t.radii.outline = s.Float("outline", 0, 64);
        s.Finish();
    }
    {
        SettingsReader s = r.Object("spacing");
        t.spacing.margin = s.Float("margin", 0, kBig);
        t.spacing.padding = s.Float("padding", 0, kBig);
        t.spacing.gap = s.Float("gap", 0, kBig);
        t.spacing.touchTarget = s.Float("touchTarget", 1, kBig);
        s.Finish();
    }
    {
        SettingsReader s = r.Object("motion");
        t.motion.easeIn = s.Curve("easeIn");
        t.motion.easeOut = s.Curve("easeOut");
        t.motion.easeInOut = s.Curve("easeInOut");
        t.motion.panelSlide = s.Float("panelSlide", 0.01f, 10.0f);
        t.motion.fade = s.Float("fade", 0.01f, 10.0f);
        // Zero is allowed here, unlike for the slide and the fade, which need at least 0.01
        // seconds.
        t.motion.press = s.Float("press", 0.0f, 10.0f);
        s.Finish();
    }
    r.Finish();
    return t;
}

Theme Theme::LoadFile(const std::string& path) {
    return FromJson(SettingsReader::ReadFile(path, kWhat), path);
}

}  // namespace engine
