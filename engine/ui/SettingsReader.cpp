/*
 * The typed getters fetch a value through At, check its kind and any limits, and throw through
 * Fail at the first fault. At also records the key, and Finish compares the object's keys with
 * that record, so Finish belongs after the last getter. A nested object gets a reader with a
 * record of its own and needs its own Finish call.
 */
#include "engine/ui/SettingsReader.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace engine {

using nlohmann::json;

SettingsReader::SettingsReader(const json& object, std::string path, std::string_view what,
                               std::string_view source, ColorNames names)
    : _object(object),
      _path(std::move(path)),
      _what(what),
      _source(source),
      _names(std::move(names)) {
    // Checked in the body because Fail uses the members set above. An empty path marks the
    // outermost object, which has no key to name.
    if (!_object.is_object())
        Fail(_path.empty() ? std::string("the settings must be one JSON object")
                           : "\"" + _path + "\" must be an object");
}

json SettingsReader::Parse(std::string_view text, std::string_view what, std::string_view source) {
    try {
        // The library's error is rethrown as the same type the other faults use, keeping its text,
        // which tells where parsing stopped.
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(std::string(what) + " " + std::string(source) +
                                 ": not valid JSON (" + e.what() + ")");
    }
}

std::string SettingsReader::ReadFile(const std::string& path, std::string_view what) {
    // Binary mode hands over the bytes unchanged, without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string(what) + ": cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SettingsReader SettingsReader::Object(const char* key) {
    // At marks the nested key as read here, so this reader's Finish accepts it without looking
    // inside.
    return SettingsReader(At(key), Name(key), _what, _source, _names);
}

bool SettingsReader::Has(const char* key) const {
    // Asking does not count as reading: an optional key that is present must still be fetched, or
    // Finish rejects it.
    return _object.contains(key);
}

float SettingsReader::Float(const char* key, float min, float max) {
    const json& v = At(key);
    if (!v.is_number())
        Fail("\"" + Name(key) + "\" must be a number, not " + v.dump());
    const double d = v.get<double>();
    // The limits are inclusive and tested before narrowing to float, so a value too large for a
    // float is compared as written. NaN would pass both comparisons, hence the separate test.
    if (!std::isfinite(d) || d < min || d > max) {
        std::ostringstream out;
        out << "\"" << Name(key) << "\" is " << v.dump() << "; it must be from " << min << " to "
            << max;
        Fail(out.str());
    }
    return static_cast<float>(d);
}

int SettingsReader::Int(const char* key, int min, int max) {
    const json& v = At(key);
    // A number written as 3.0 is stored as floating point and is refused here.
    if (!v.is_number_integer())
        Fail("\"" + Name(key) + "\" must be a whole number, not " + v.dump());
    // Read as 64 bits so that 3000000000, for example, fails the range test instead of wrapping
    // into an int.
    const int64_t i = v.get<int64_t>();
    if (i < min || i > max) {
        std::ostringstream out;
        out << "\"" << Name(key) << "\" is " << i << "; it must be from " << min << " to " << max;
        Fail(out.str());
    }
    return static_cast<int>(i);
}

bool SettingsReader::Bool(const char* key) {
    const json& v = At(key);
    if (!v.is_boolean())
        Fail("\"" + Name(key) + "\" must be true or false, not " + v.dump());
    return v.get<bool>();
}

std::string SettingsReader::String(const char* key) {
    const json& v = At(key);
    if (!v.is_string())
        Fail("\"" + Name(key) + "\" must be a text, not " + v.dump());
    return v.get<std::string>();
}

bool SettingsReader::ParseHexColor(std::string_view text, Color& out) {
    // One '#' plus six or eight digits. The output is written only on success, so a failed call
    // leaves it as it was.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    uint32_t value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    // For "#FF800080" the shift leaves FF8000 as the colour, and the low byte, 128, gives an alpha
    // of about 0.502.
    out = text.size() == 7 ? Color::FromHex(value)
                           : Color::FromHex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
    return true;
}

Color SettingsReader::ColorValue(const char* key) {
    const json& v = At(key);
    // A value that is not a string becomes an empty text, which fails both attempts and reaches
    // the one error message below.
    const std::string text = v.is_string() ? v.get<std::string>() : std::string();
    Color c;
    if (ParseHexColor(text, c))
        return c;
    // Text starting with '#' is not looked up, so a malformed hex colour cannot pass as a name.
    if (!text.empty() && text[0] != '#' && _names && _names(text, c))
        return c;
    Fail("\"" + Name(key) + "\" must be a colour written \"#RRGGBB\" or \"#RRGGBBAA\"" +
         (_names ? std::string(" or a colour role of the theme") : std::string()) + ", not " +
         v.dump());
}

Vector2 SettingsReader::Vector2Value(const char* key, float min, float max) {
    const json& v = At(key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail("\"" + Name(key) + "\" must be two numbers [x, y], not " + v.dump());
    const Vector2 out{v[0].get<float>(), v[1].get<float>()};
    // Both components share the same inclusive limits, and one outside them rejects the pair.
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || out.x < min || out.x > max ||
        out.y < min || out.y > max) {
        std::ostringstream text;
        text << "\"" << Name(key) << "\" is " << v.dump() << "; both must be from " << min << " to "
             << max;
        Fail(text.str());
    }
    return out;
}

Vector3 SettingsReader::Vector3Value(const char* key) {
    const json& v = At(key);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number())
        Fail("\"" + Name(key) + "\" must be three numbers [x, y, z], not " + v.dump());
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

AnimationCurve SettingsReader::Curve(const char* key) {
    const json& v = At(key);
    // Fail throws, so the code after a call to this helper runs only for valid input.
    auto bad = [&](const std::string& why) {
        Fail("\"" + Name(key) +
             "\" must be a list of keys [time, value] or [time, value, inTangent, outTangent] "
             "in time order (" +
             why + ")");
    };
    if (!v.is_array() || v.empty())
        bad("it has no keys");
    std::vector<Keyframe> keys;
    for (const json& k : v) {
        // Tangents come as a pair or not at all: a key of three numbers is refused.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            bad("a key is " + k.dump());
        for (const json& n : k)
            if (!n.is_number())
                bad("a key is " + k.dump());
        Keyframe f;
        f.time = k[0].get<float>();
        f.value = k[1].get<float>();
        if (k.size() == 4) {
            f.inTangent = k[2].get<float>();
            f.outTangent = k[3].get<float>();
        }
        // Equal times are refused as well, which rules out segments of zero length. The comparison
        // is between floats, so times that differ only beyond float precision count as equal.
        if (!keys.empty() && f.time <= keys.back().time)
            bad("the times must grow");
        keys.push_back(f);
    }
    return AnimationCurve(std::move(keys));
}

void SettingsReader::Finish() const {
    // Stops at the first key that was not read, so several misspelt keys are reported one run at a
    // time.
    for (const auto& item : _object.items()) {
        if (!_read.contains(item.key()))
            Fail("unknown setting \"" + Name(item.key().c_str()) + "\"");
    }
}

void SettingsReader::Fail(const std::string& message) const {
    throw std::runtime_error(_what + " " + _source + ": " + message);
}

std::string SettingsReader::Name(const char* key) const {
    return _path.empty() ? std::string(key) : _path + "." + key;
}

const json& SettingsReader::At(const char* key) {
    auto it = _object.find(key);
    if (it == _object.end())
        Fail("\"" + Name(key) + "\" is missing");
    // Recorded only once found, and before the getter checks the value. The set makes repeated
    // reads harmless, and the returned reference points into the caller's JSON.
    _read.insert(key);
    return *it;
}

}  // namespace engine
