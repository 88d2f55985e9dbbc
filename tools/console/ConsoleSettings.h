#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "tools/console/LogType.h"

namespace engine {
struct Theme;
}

namespace devtools {

// The console's authored values: the colour of each log type, the slide, the toggle key and
// the frame-rate display. Read from settings/console.json; the defaults are the shipped
// file's. A plain value.
struct ConsoleSettings {
    // A colour ramp over [0, 1]: keys in time order, linear between them.
    struct Gradient {
        std::vector<std::pair<float, engine::Color>> keys;
        engine::Color Evaluate(float t) const;
    };

    // Whether a normal run shows the console (a test build turns it on here or by --console).
    bool enabled = false;
    engine::Color _colorLogTypeLog = engine::Color::FromHex(0xF7F4FF);
    engine::Color _colorLogTypeWarning = engine::Color::FromHex(0xFFD34D);
    engine::Color _colorLogTypeError = engine::Color::FromHex(0xFF6B81);
    engine::Color _colorLogTypeException = engine::Color::FromHex(0xFF3FA4);
    engine::Color _colorLogTypeAssert = engine::Color::FromHex(0x4FE3FF);
    float slideDuration = 0.3f;  // seconds
    engine::AnimationCurve slideCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // SDL's name of the key that opens and closes the window ("`" is the back-quote).
    std::string toggleKey = "`";
    int fpsSampleCount = 30;
    float fpsUpdateInterval = 0.5f;  // seconds
    Gradient fpsGradient{{{0.0f, engine::Color::FromHex(0xFF4D6A)},
                          {0.75f, engine::Color::FromHex(0xFFD34D)},
                          {1.0f, engine::Color::FromHex(0x3FD982)}}};
    // The frame rate the shell aims at, shown beside the measured one.
    int targetFrameRate = 60;

    // The colour of a log type given as its number; opaque white for any other value.
    engine::Color ConvertLogTypeToColor(int logType) const;
    engine::Color ConvertLogTypeToColor(LogType logType) const {
        return ConvertLogTypeToColor(static_cast<int>(logType));
    }
    // `c` half-way to opaque black: what sits behind a line's counter and context.
    static engine::Color Darkened(engine::Color c);

    static constexpr std::string_view kFileName = "settings/console.json";
    // Reads the settings from JSON text; every key must be there and none may be unknown.
    // Colours may name a theme role. Throws std::runtime_error naming `source` and the key.
    static ConsoleSettings FromJson(std::string_view text, std::string_view source,
                                    const engine::Theme& theme);
    static ConsoleSettings LoadFile(const std::string& path, const engine::Theme& theme);
};

}  // namespace devtools
