#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace engine {

// Reads one JSON object of a settings file, naming every faulty value by its full key
// ("motion.easeOut"). Every key must be read: Finish reports keys that nothing read, so a
// misspelt setting is an error and not a silently ignored line. Errors are
// std::runtime_error texts that start with `what` and the source ("theme settings
// settings/theme.json: ..."). The JSON value and the source text must outlive the reader.
class SettingsReader {
  public:
    // Colour names a file may use in place of "#RRGGBB": returns false for an unknown name.
    using ColorNames = std::function<bool(std::string_view name, Color& out)>;

    SettingsReader(const nlohmann::json& object, std::string path, std::string_view what,
                   std::string_view source, ColorNames names = {});

    // Parses `text` as JSON; throws naming `what` and `source` when it is not valid.
    static nlohmann::json Parse(std::string_view text, std::string_view what,
                                std::string_view source);
    // The whole file at `path`; throws naming `what` when it cannot be read.
    static std::string ReadFile(const std::string& path, std::string_view what);

    SettingsReader Object(const char* key);
    bool Has(const char* key) const;

    float Float(const char* key, float min, float max);
    int Int(const char* key, int min, int max);
    bool Bool(const char* key);
    std::string String(const char* key);
    // "#RRGGBB", "#RRGGBBAA", or a name the reader was given.
    Color ColorValue(const char* key);
    // Two numbers [x, y], each from min to max.
    Vector2 Vector2Value(const char* key, float min, float max);
    Vector3 Vector3Value(const char* key);
    // A curve as its keys: [time, value] or [time, value, inTangent, outTangent], in time order.
    AnimationCurve Curve(const char* key);

    // Reports a key that nothing read.
    void Finish() const;
    [[noreturn]] void Fail(const std::string& message) const;

    // A colour text "#RRGGBB" or "#RRGGBBAA"; false when it is neither.
    static bool ParseHexColor(std::string_view text, Color& out);

  private:
    std::string Name(const char* key) const;
    const nlohmann::json& At(const char* key);

    const nlohmann::json& _object;
    std::string _path;
    std::string _what;
    std::string _source;
    ColorNames _names;
    std::set<std::string> _read;
};

}  // namespace engine
