#pragma once

#include <string>
#include <string_view>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

// The one look of the game and the platform: colour roles, the type scale, corner radii,
// spacing and motion, read from settings/theme.json under the assets. Every screen takes its
// values from here, so a designer changes a colour once and the game's menus and the
// platform's panels change together. A plain value; copy it freely.
struct Theme {
    // Colour roles. The first fifteen are the game's own palette; the defaults are the
    // shipped theme's, so a theme made in code looks like the game.
    struct Colors {
        // body text, numbers and titles
        Color text = Color::FromHex(0xF7F4FF);
        // secondary lines: captions, dates, hints
        Color mutedText = Color::FromHex(0xA59FD8);
        // secondary actions, menu rows, tabs: bottom of their gradient
        Color buttonFill = Color::FromHex(0x221A55);
        // the same, top of the gradient
        Color buttonFillTop = Color::FromHex(0x3B2E8C);
        Color buttonBorder = Color::FromHex(0x8C7BFF);
        // progress and time: bars, countdowns, spinners
        Color clockRing = Color::FromHex(0x4FE3FF);
        // errors and refusals; the clock's last seconds
        Color warningFill = Color::FromHex(0xFF4D6A, 0xA8 / 255.0f);
        // rounded cards
        Color card = Color::FromHex(0x1A1340, 0xF5 / 255.0f);
        Color cardBorder = Color::FromHex(0x8C7BFF);
        // dims what is behind a menu or a pop-up
        Color backdrop = Color::FromHex(0x07041A, 0xC0 / 255.0f);
        // tokens and money
        Color accent = Color::FromHex(0xFFD34D);
        Color titleShadow = Color::FromHex(0xFF3FA4);
        // the one main action of a screen
        Color tryAgainFill = Color::FromHex(0x3FD982);
        // an action that cannot be undone (deleting the account): the palette's red, solid
        Color dangerFill = Color::FromHex(0xFF4D6A);
        Color floatingTime = Color::FromHex(0x4FE3FF);
        Color floatingScore = Color::FromHex(0xFFD34D);
        // the night-violet ground, top of its gradient
        Color groundTop = Color::FromHex(0x2B0F47);
        // and bottom
        Color groundBottom = Color::FromHex(0x140D33);
        // the one surface level inside a card: a row, a field, a chip
        Color surface = Color::FromHex(0x100B2E);
    } colors;

    // Text sizes in reference units (1080 x 1920).
    struct Type {
        float title = 72;
        float heading = 56;
        float body = 44;
        float caption = 34;
        float figure = 120;  // balances and the token counter
        // The smallest a label may shrink to, as a fraction of its size, before it wraps.
        float shrinkFloor = 0.6f;
    } type;

    struct Radii {
        float card = 56;
        float field = 32;
        float chip = 24;
        float outline = 3;  // width of a card's or a field's outline
    } radii;

    struct Spacing {
        float margin = 48;        // from the screen's sides
        float padding = 48;       // inside a card
        float gap = 32;           // between the items of a column or a row
        float touchTarget = 120;  // the least height and width of anything tapped
    } spacing;

    struct Motion {
        AnimationCurve easeIn = AnimationCurve::EaseIn(0, 0, 1, 1);
        AnimationCurve easeOut = AnimationCurve::EaseOut(0, 0, 1, 1);
        AnimationCurve easeInOut = AnimationCurve::EaseInOut(0, 0, 1, 1);
        float panelSlide = 0.35f;  // seconds of a panel's slide
        float fade = 0.25f;        // seconds of a panel's fade
        float press = 0.06f;       // seconds of a button's colour change when pressed
    } motion;

    // The text styles of the type scale.
    enum class TextStyle : uint8_t { Title, Heading, Body, Caption, Figure };
    float SizeOf(TextStyle style) const;
    // Titles and figures are bold; the rest regular.
    static FontFace FaceOf(TextStyle style);

    // The colour of a role by its name ("accent"); false for an unknown name.
    bool ColorByName(std::string_view name, Color& out) const;

    // Where the theme lives, relative to the asset folder.
    static constexpr std::string_view kFileName = "settings/theme.json";
    // Reads a theme from JSON text: every key must be there and none may be unknown. Throws
    // std::runtime_error naming `source` and the key at fault.
    static Theme FromJson(std::string_view text, std::string_view source);
    // Reads the theme file at `path`; throws as FromJson does, and when it cannot be read.
    static Theme LoadFile(const std::string& path);
};

}  // namespace engine
