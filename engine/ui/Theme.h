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
    // Colour roles. The first fifteen are the game's own palette.
    struct Colors {
        Color text;           // body text, numbers and titles
        Color mutedText;      // secondary lines: captions, dates, hints
        Color buttonFill;     // secondary actions, menu rows, tabs: bottom of their gradient
        Color buttonFillTop;  // the same, top of the gradient
        Color buttonBorder;
        Color clockRing;    // progress and time: bars, countdowns, spinners
        Color warningFill;  // errors and refusals; the clock's last seconds
        Color card;         // rounded cards
        Color cardBorder;
        Color backdrop;  // dims what is behind a menu or a pop-up
        Color accent;    // tokens and money
        Color titleShadow;
        Color tryAgainFill;  // the one main action of a screen
        Color floatingTime;
        Color floatingScore;
        Color groundTop;     // the night-violet ground, top of its gradient
        Color groundBottom;  // and bottom
        Color surface;       // the one surface level inside a card: a row, a field, a chip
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
