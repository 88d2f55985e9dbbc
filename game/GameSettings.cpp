/*
 * Turns the JSON text of the settings into a filled GameSettings, or throws at the first fault it
 * meets. FromJson parses the text and walks it with an ObjectReader for the root and one for each
 * nested object; a reader checks a value's kind, copies it out and remembers its key. Finish comes
 * after a reader's last read, because it refuses the keys that were not asked for until then. The
 * readers only borrow the parsed tree and the source name, so both must outlive them. LoadFile
 * adds the file access and then the theme from the same folder.
 */
#include "game/GameSettings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

namespace Numbrawl {
namespace {

using nlohmann::json;

// Reads one JSON object of the settings, naming every faulty value by its full key.
// Every key must be read; Finish reports keys that nothing read.
class ObjectReader {
  public:
    // Refuses anything but an object here, so that a value of the wrong kind is named as such.
    // Without this test the lookup in At would find nothing in it and report its first key as
    // missing.
    ObjectReader(const json& object, std::string path, std::string_view source)
        : _object(object), _path(std::move(path)), _source(source) {
        // An empty path marks the root, which has no key to name in the message.
        if (!_object.is_object())
            Fail(_path.empty() ? std::string("the settings must be one JSON object")
                               : "\"" + _path + "\" must be an object");
    }

    // At marks the nested object's own key as read in this reader only. The keys inside it are
    // tracked by the returned reader, which therefore needs a Finish of its own.
    ObjectReader Object(const char* key) { return ObjectReader(At(key), Name(key), _source); }

    // Both ends of the range are allowed. The test is made on the double, before narrowing, so a
    // value too large for a float is refused instead of being converted.
    float Float(const char* key, float min, float max) {
        const json& v = At(key);
        if (!v.is_number())
            Fail("\"" + Name(key) + "\" must be a number, not " + v.dump());
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < min || d > max) {
            std::ostringstream out;
            out << "\"" << Name(key) << "\" is " << v.dump() << "; it must be from " << min
                << " to " << max;
            Fail(out.str());
        }
        return static_cast<float>(d);
    }

    // Takes only numbers written without a fraction or exponent: 6 passes, while 6.0 is a
    // floating-point value to the parser and is refused.
    int Int(const char* key, int min, int max) {
        const json& v = At(key);
        if (!v.is_number_integer())
            Fail("\"" + Name(key) + "\" must be a whole number, not " + v.dump());
        // Compared as 64 bits so that a number such as 4294967297 fails the range test instead of
        // being cut down to 1 by the cast.
        const int64_t i = v.get<int64_t>();
        if (i < min || i > max) {
            std::ostringstream out;
            out << "\"" << Name(key) << "\" is " << i << "; it must be from " << min << " to "
                << max;
            Fail(out.str());
        }
        return static_cast<int>(i);
    }

    bool Bool(const char* key) {
        const json& v = At(key);
        if (!v.is_boolean())
            Fail("\"" + Name(key) + "\" must be true or false, not " + v.dump());
        return v.get<bool>();
    }

    std::string String(const char* key) {
        const json& v = At(key);
        if (!v.is_string())
            Fail("\"" + Name(key) + "\" must be a text, not " + v.dump());
        return v.get<std::string>();
    }

    // Builds the number from the hex digits by hand, in either case. "#FF800080" gives 0xFF800080:
    // the upper 24 bits, 0xFF8000, are the colour and the low byte, 0x80, is the alpha, 128 / 255
    // or about 0.5.
    engine::Color Color(const char* key) {
        const json& v = At(key);
        // A value that is not a string becomes an empty text, which the length test below refuses
        // with the same message.
        const std::string text = v.is_string() ? v.get<std::string>() : std::string();
        auto bad = [&] {
            Fail("\"" + Name(key) +
                 "\" must be a colour written \"#RRGGBB\" or \"#RRGGBBAA\", not " + v.dump());
        };
        if (text.size() != 7 && text.size() != 9)
            bad();
        if (text[0] != '#')
            bad();
        // The length test leaves at most eight digits, which just fill these 32 bits, so no digit
        // is shifted out.
        uint32_t value = 0;
        for (size_t i = 1; i < text.size(); ++i) {
            const char c = text[i];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0)
                bad();
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        if (text.size() == 7)
            return engine::Color::FromHex(value);
        return engine::Color::FromHex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
    }

    engine::Vector3 Vector3(const char* key) {
        const json& v = At(key);
        // The order of the tests matters: the size is known to be 3 before the elements are
        // indexed, as indexing a const array past its end is undefined.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
            !v[2].is_number())
            Fail("\"" + Name(key) + "\" must be three numbers [x, y, z], not " + v.dump());
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    // A curve as its keys: [time, value] or [time, value, inTangent, outTangent], in time order.
    engine::AnimationCurve Curve(const char* key) {
        const json& v = At(key);
        auto bad = [&](const std::string& why) {
            Fail("\"" + Name(key) +
                 "\" must be a list of keys [time, value] or [time, value, "
                 "inTangent, outTangent] in time order (" +
                 why + ")");
        };
        if (!v.is_array() || v.empty())
            bad("it has no keys");
        std::vector<engine::Keyframe> keys;
        // Each key is checked in full before it is used, and Fail throws, so a bad key ends the
        // whole read and no partial curve is returned.
        for (const json& k : v) {
            if (!k.is_array() || (k.size() != 2 && k.size() != 4))
                bad("a key is " + k.dump());
            for (const json& n : k)
                if (!n.is_number())
                    bad("a key is " + k.dump());
            engine::Keyframe f;
            f.time = k[0].get<float>();
            f.value = k[1].get<float>();
            // A key of two numbers keeps the default tangents of Keyframe.
            if (k.size() == 4) {
                f.inTangent = k[2].get<float>();
                f.outTangent = k[3].get<float>();
            }
            // Equal times are refused as well: after a key at 0.5, another at 0.5 fails and one at
            // 0.6 passes.
            if (!keys.empty() && f.time <= keys.back().time)
                bad("the times must grow");
            keys.push_back(f);
        }
        return engine::AnimationCurve(std::move(keys));
    }

    // Accepts exactly the spellings kavo::ToString gives for the three listed choices. A further
    // choice has to be added to this list and to the message below.
    kavo::AdUnitChoice AdChoice(const char* key) {
        const std::string name = String(key);
        for (auto choice :
             {kavo::AdUnitChoice::INTERSTITIAL_ONLY, kavo::AdUnitChoice::REWARDVIDEO_ONLY,
              kavo::AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL}) {
            if (name == kavo::ToString(choice))
                return choice;
        }
        Fail("\"" + Name(key) +
             "\" must be \"INTERSTITIAL_ONLY\", \"REWARDVIDEO_ONLY\" or "
             "\"INTERSTIATIAL_REWARD_MUTUAL\", not \"" +
             name + "\"");
    }

    // Reports a key that nothing read.
    void Finish() const {
        // A misspelt optional-looking key is caught here by name, for example "brain.colour" when
        // only the known keys of "brain" were read.
        for (const auto& item : _object.items()) {
            if (!_read.contains(item.key()))
                Fail("unknown setting \"" + Name(item.key().c_str()) + "\"");
        }
    }

    // Prefixes the source but not the path, so callers put the full key into `what` themselves. It
    // does not return, which is why the readers need no value after calling it.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string message = "numbrawl settings ";
        message.append(_source).append(": ").append(what);
        throw std::runtime_error(message);
    }

  private:
    // Joins the path and the key with a dot, "brain" and "colorDefault" giving
    // "brain.colorDefault"; keys of the root stand alone.
    std::string Name(const char* key) const { return _path.empty() ? key : _path + "." + key; }

    // The way to a value for all the typed readers, so that a key cannot be read without being
    // recorded. The reference points into the parsed tree.
    const json& At(const char* key) {
        auto it = _object.find(key);
        if (it == _object.end())
            Fail("\"" + Name(key) + "\" is missing");
        _read.insert(key);
        return *it;
    }

    const json& _object;
    std::string _path;
    std::string_view _source;
    // Keys asked for so far, without the path, as Finish compares them with the object's own keys.
    std::set<std::string> _read;
};

// Outer limit for distances, speeds, gravity and camera depth.
constexpr float kBig = 1.0e6f;

// Reads from the caller's object, not from a nested one, so the pulse keys sit beside the object's
// other keys ("brain.maxIntensity"). The caller still has to call Finish after its own reads.
GlowPulseSettings ReadPulse(ObjectReader& r) {
    GlowPulseSettings pulse;
    pulse.maxIntensity = r.Float("maxIntensity", 0.0f, 100.0f);
    pulse.intensityCurve = r.Curve("intensityCurve");
    return pulse;
}

}  // namespace

GameSettings GameSettings::FromJson(std::string_view text, std::string_view source) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::runtime_error("numbrawl settings " + std::string(source) + ": not valid JSON (" +
                                 e.what() + ")");
    }
    ObjectReader r(root, "", source);
    GameSettings s;
    s.answerButtons = r.Int("answerButtons", 1, 6);
    s.platformColor = r.Color("platformColor");
    {
        ObjectReader b = r.Object("background");
        s.background.startColor = b.Color("startColor");
        s.background.endColor = b.Color("endColor");
        s.background.lerpLength = b.Float("lerpLength", 0.01f, 600.0f);
        b.Finish();
    }
    {
        ObjectReader b = r.Object("brain");
        // The pulse keys must be read before Finish, like the colours, or they would count as
        // unknown.
        s.brain.pulse = ReadPulse(b);
        s.brain.colorDefault = b.Color("colorDefault");
        s.brain.colorExplode = b.Color("colorExplode");
        s.brainDegreesPerSecond = b.Vector3("degreesPerSecond");
        b.Finish();
    }
    {
        ObjectReader c = r.Object("clock");
        s.clock = ReadPulse(c);
        s.clockDegreesPerSecond = c.Vector3("degreesPerSecond");
        c.Finish();
    }
    {
        ObjectReader c = r.Object("checkmark");
        s.checkmark.pulse = ReadPulse(c);
        s.checkmark.colorCheckmark = c.Color("colorCheckmark");
        s.checkmark.colorX = c.Color("colorX");
        c.Finish();
    }
    {
        ObjectReader f = r.Object("floatingText");
        s.floatingText.localMoveDistance = f.Float("localMoveDistance", -kBig, kBig);
        s.floatingText.animCurvePosY = f.Curve("animCurvePosY");
        s.floatingText.animCurveAlpha = f.Curve("animCurveAlpha");
        f.Finish();
    }
    {
        ObjectReader p = r.Object("particles");
        s.particles.lifetimeMin = p.Float("lifetimeMin", 0.01f, 60.0f);
        // The minimum just read is the lower limit here, so each minimum has to be read before its
        // maximum. With speedMin at 300, a speedMax of 200 is refused.
        s.particles.lifetimeMax = p.Float("lifetimeMax", s.particles.lifetimeMin, 60.0f);
        s.particles.speedMin = p.Float("speedMin", 0.0f, kBig);
        s.particles.speedMax = p.Float("speedMax", s.particles.speedMin, kBig);
        s.particles.sizeMin = p.Float("sizeMin", 1.0f, 2000.0f);
        s.particles.sizeMax = p.Float("sizeMax", s.particles.sizeMin, 2000.0f);
        s.particles.gravity = p.Float("gravity", -kBig, kBig);
        s.particles.rate = p.Float("rate", 0.0f, 1000.0f);
        ObjectReader c = p.Object("colors");
        // The order is that of the colours array: +, −, × and ÷. Swapping two reads would swap the
        // symbols' colours without any error.
        s.particles.colors = {c.Color("add"), c.Color("subtract"), c.Color("multiply"),
                              c.Color("divide")};
        c.Finish();
        p.Finish();
    }
    {
        ObjectReader c = r.Object("connector");
        auto& k = s.connector;
        k.productName = c.String("productName");
        k.gameName = c.String("gameName");
        k.scoreEvent = c.String("scoreEvent");
        k.interstitialEvent = c.String("interstitialEvent");
        k.spendEvent = c.String("spendEvent");
        k.androidPackage = c.String("androidPackage");
        k.iosPackage = c.String("iosPackage");
        k.androidAdKey = c.String("androidAdKey");
        k.iosAdKey = c.String("iosAdKey");
        k.anyBrainGameKey = c.String("anyBrainGameKey");
        k.anyBrainGameSecret = c.String("anyBrainGameSecret");
        k.enableInterstitials = c.Bool("enableInterstitials");
        k.enableRewardVideos = c.Bool("enableRewardVideos");
        k.adUnitOnGameOver = c.AdChoice("adUnitOnGameOver");
        k.adUnitOnSecondChances = c.AdChoice("adUnitOnSecondChances");
        k.adUnitOnMidGame = c.AdChoice("adUnitOnMidGame");
        k.adUnitOnLevelComplete = c.AdChoice("adUnitOnLevelComplete");
        k.adUnitOnGameRewards = c.AdChoice("adUnitOnGameRewards");
        k.adjustCameraProperties = c.Bool("adjustCameraProperties");
        k.platformCameraDepth = c.Float("platformCameraDepth", -kBig, kBig);
        // Copied from the root's platformColor, which must have been read by now, or the button
        // would get the default white. The connector object has no key for it, and one written
        // there is reported as unknown.
        k.platformButtonColor = s.platformColor;
        // The one text that may not be empty; the other strings are only required to be present.
        if (k.productName.empty())
            c.Fail("\"connector.productName\" must not be empty");
        c.Finish();
    }
    // Comes last, once every nested object has been asked for and so marked as read.
    r.Finish();
    return s;
}

GameSettings GameSettings::LoadFile(const std::string& path) {
    // Binary mode hands the bytes to the parser without any newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("numbrawl settings " + path + ": cannot be read");
    std::ostringstream text;
    // An empty file leaves the text empty, which FromJson then refuses as invalid JSON.
    text << in.rdbuf();
    GameSettings s = FromJson(text.str(), path);
    // The theme is read only after the settings have passed, so a fault in them is reported first.
    // For "settings/numbrawl.json" the path becomes "settings/theme.json".
    s.theme = engine::Theme::LoadFile(
        (std::filesystem::path(path).parent_path() / "theme.json").string());
    return s;
}

}  // namespace Numbrawl
