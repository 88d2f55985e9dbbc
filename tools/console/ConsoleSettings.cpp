/*
 * Reads the console's settings from JSON and answers colour queries from them. LoadFile passes a
 * file's text to FromJson, which reads the values through a SettingsReader and resolves colour
 * names against the theme. Nested objects get their own readers, and each reader is finished after
 * its last key. Gradient::Evaluate depends on the ascending key order that FromJson sets up.
 */
#include "tools/console/ConsoleSettings.h"

#include <algorithm>
#include <exception>

#include "engine/ui/SettingsReader.h"
#include "engine/ui/Theme.h"

namespace devtools {

using engine::Color;

Color ConsoleSettings::Gradient::Evaluate(float t) const {
    if (keys.empty())
        return Color::White();
    // Below the first key the ramp is flat; past the last key it keeps the last colour.
    if (t <= keys.front().first)
        return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            const auto& [t0, c0] = keys[i - 1];
            const auto& [t1, c1] = keys[i];
            // With keys at 0 and 0.75, t = 0.6 gives f = 0.8, so four fifths of the second colour.
            // The 1 avoids dividing by zero when two keys share a point.
            const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
            return {c0.r + (c1.r - c0.r) * f, c0.g + (c1.g - c0.g) * f, c0.b + (c1.b - c0.b) * f,
                    c0.a + (c1.a - c0.a) * f};
        }
    }
    return keys.back().second;
}

// Takes a plain number, so one that matches no type gets white.
Color ConsoleSettings::ConvertLogTypeToColor(int logType) const {
    switch (logType) {
        case static_cast<int>(LogType::Error):
            return _colorLogTypeError;
        case static_cast<int>(LogType::Assert):
            return _colorLogTypeAssert;
        case static_cast<int>(LogType::Warning):
            return _colorLogTypeWarning;
        case static_cast<int>(LogType::Log):
            return _colorLogTypeLog;
        case static_cast<int>(LogType::Exception):
            return _colorLogTypeException;
        default:
            return Color::White();
    }
}

// Halves the colour channels and moves alpha halfway to opaque: 0.8 becomes 0.4, and an alpha of
// 0.5 becomes 0.75.
Color ConsoleSettings::Darkened(Color c) {
    return {c.r / 2, c.g / 2, c.b / 2, c.a + (1 - c.a) / 2};
}

ConsoleSettings ConsoleSettings::FromJson(std::string_view text, std::string_view source,
                                          const engine::Theme& theme) {
    const nlohmann::json json = engine::SettingsReader::Parse(text, "console settings", source);
    engine::SettingsReader r(
        json, "", "console settings", source,
        [&theme](std::string_view name, Color& out) { return theme.ColorByName(name, out); });
    ConsoleSettings s;
    s.enabled = r.Bool("enabled");
    {
        engine::SettingsReader c = r.Object("colors");
        s._colorLogTypeLog = c.ColorValue("log");
        s._colorLogTypeWarning = c.ColorValue("warning");
        s._colorLogTypeError = c.ColorValue("error");
        s._colorLogTypeException = c.ColorValue("exception");
        s._colorLogTypeAssert = c.ColorValue("assert");
        c.Finish();
    }
    s.slideDuration = r.Float("slideDuration", 0.01f, 10.0f);
    s.slideCurve = r.Curve("slideCurve");
    s.toggleKey = r.String("toggleKey");
    // An empty name is still a valid string, so it needs its own check.
    if (s.toggleKey.empty())
        r.Fail("toggleKey: a key name is needed");
    s.fpsSampleCount = r.Int("fpsSampleCount", 1, 1000);
    s.fpsUpdateInterval = r.Float("fpsUpdateInterval", 0.01f, 60.0f);
    {
        engine::SettingsReader g = r.Object("fpsGradient");
        s.fpsGradient.keys.clear();
        // Keys are the points of the ramp ("0", "0.75", "1"), each with its colour.
        const nlohmann::json& points = json.at("fpsGradient");
        // The key names are data here, so they are listed from the JSON itself, while the colours
        // are still read through g.
        for (const auto& [key, value] : points.items()) {
            // Text that is not a number leaves t at -1, so it fails the same range check as "1.5".
            float t = -1;
            try {
                t = std::stof(key);
            } catch (const std::exception&) {
            }
            if (t < 0 || t > 1)
                g.Fail("fpsGradient." + key + ": a point of the ramp is a number from 0 to 1");
            s.fpsGradient.keys.emplace_back(t, g.ColorValue(key.c_str()));
        }
        if (s.fpsGradient.keys.empty())
            g.Fail("fpsGradient: the ramp needs at least one point");
        // The JSON object is ordered by key text, not by value: ".75" would come before "0.5".
        std::sort(s.fpsGradient.keys.begin(), s.fpsGradient.keys.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        g.Finish();
    }
    s.targetFrameRate = r.Int("targetFrameRate", 1, 1000);
    r.Finish();
    return s;
}

ConsoleSettings ConsoleSettings::LoadFile(const std::string& path, const engine::Theme& theme) {
    // The path doubles as the source name given to the reader.
    return FromJson(engine::SettingsReader::ReadFile(path, "console settings"), path, theme);
}

}  // namespace devtools
