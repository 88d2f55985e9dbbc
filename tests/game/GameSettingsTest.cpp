// The scene's settings file: the shipped one reads, and a faulty one is refused by name.
#include "game/GameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Numbrawl {
namespace {

// Returns the whole file by streaming its buffer into a string. A file that cannot be opened gives
// an empty string and no error here, so a wrong name shows up later, when the caller parses the
// text.
std::string AssetText(const std::string& file) {
    std::ifstream in(std::string(NUMBRAWL_ASSET_DIR) + "/" + file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The unparsed text, so that one test can read it as it stands and the fault cases can each alter
// a copy of their own.
std::string ShippedText() {
    return AssetText(std::string(GameSettings::kFileName));
}

TEST(GameSettingsFile, TheShippedSettingsRead) {
    // The second argument labels the source of the text; a refusal has to repeat it, as the fault
    // cases check.
    const GameSettings s = GameSettings::FromJson(ShippedText(), "shipped");
    EXPECT_EQ(s.answerButtons, 6);
    EXPECT_EQ(s.connector.productName, "numbrawl-1");
    // Compares the two fields with each other and not with a fixed colour, so the shipped colour
    // may change as long as both agree.
    EXPECT_EQ(s.connector.platformButtonColor, s.platformColor);
    EXPECT_EQ(s.connector.adUnitOnGameOver, kavo::AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL);
    EXPECT_GT(s.brain.pulse.maxIntensity, 0.0f);
    EXPECT_NEAR(s.brain.pulse.intensityCurve.Evaluate(0.18f), 1.0f, 1e-6);
    EXPECT_GT(s.background.lerpLength, 0.0f);
    // The palette is the theme's, read from beside the game's settings.
    const GameSettings loaded = GameSettings::LoadFile(std::string(NUMBRAWL_ASSET_DIR) + "/" +
                                                       std::string(GameSettings::kFileName));
    // An exact comparison: the loaded alpha has to equal the float quotient 168 / 255, about
    // 0.659, with no tolerance.
    EXPECT_EQ(loaded.theme.colors.warningFill.a, static_cast<float>(0xA8) / 255.0f);
    EXPECT_EQ(loaded.theme.colors.accent, engine::Color::FromHex(0xFFD34D));
}

// The product and its events must be the ones the local devserver knows, or every signed
// request of `make run` would be refused as an unknown product.
TEST(GameSettingsFile, TheShippedProductIsTheDevserversProduct) {
    const GameSettings s = GameSettings::FromJson(ShippedText(), "shipped");
    const nlohmann::json seed = nlohmann::json::parse(AssetText("devserver/seed.json"));
    const nlohmann::json* product = nullptr;
    // Keeps a pointer into `seed`, which stays alive and unaltered to the end of the test. If a
    // name occurred twice, the last entry would win.
    for (const auto& p : seed.at("products")) {
        if (p.at("name") == s.connector.productName)
            product = &p;
    }
    // Has to be fatal, because the pointer is dereferenced just below.
    ASSERT_NE(product, nullptr) << s.connector.productName << " is not in the devserver's seed";
    std::vector<std::string> events;
    for (const auto& e : product->at("events"))
        events.push_back(e.at("name"));
    // Checks one way only: the seed may list further events, but these three have to be among
    // them.
    for (const std::string& name :
         {s.connector.scoreEvent, s.connector.interstitialEvent, s.connector.spendEvent}) {
        EXPECT_NE(std::find(events.begin(), events.end(), name), events.end()) << name;
    }
}

// A change to the shipped file and the words the refusal must contain.
struct Fault {
    const char* name;
    const char* pointer;  // JSON pointer of the value to change
    const char* value;    // JSON text; null removes the key
    // A fragment to be found somewhere in the exception's text, not the whole message.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

class GameSettingsFaults : public ::testing::TestWithParam<Fault> {};

// Each case starts from a freshly parsed copy of the shipped file and makes one change, so the
// refusal can only come from that change. The altered tree is turned back into text because
// `FromJson` takes text.
TEST_P(GameSettingsFaults, AreRefusedByName) {
    const Fault& f = GetParam();
    nlohmann::json json = nlohmann::json::parse(ShippedText());
    const nlohmann::json::json_pointer at(f.pointer);
    // Erasing needs the parent object and the last key: "/brain/colorDefault" splits into "/brain"
    // and "colorDefault". Assigning through the pointer also creates a key that is absent, which
    // is how "/clock/speed" is added as an unknown setting.
    if (f.value == nullptr)
        json[at.parent_pointer()].erase(at.back());
    else
        json[at] = nlohmann::json::parse(f.value);
    try {
        GameSettings::FromJson(json.dump(), "numbrawl.json");
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        // The message has to name both the setting, by its dotted path, and the file it came from.
        EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("numbrawl.json"), std::string::npos) << e.what();
    }
}

// The button counts 0 and 7 are both refused, while the shipped 6 is accepted. `LifetimesCrossed`
// changes only the maximum, so it depends on the other values in the shipped file; check it when
// those change.
INSTANTIATE_TEST_SUITE_P(
    GameSettings, GameSettingsFaults,
    ::testing::Values(
        Fault{"TooManyButtons", "/answerButtons", "7", "\"answerButtons\" is 7"},
        Fault{"NoButtons", "/answerButtons", "0", "\"answerButtons\" is 0"},
        Fault{"MissingColour", "/brain/colorDefault", nullptr, "\"brain.colorDefault\" is missing"},
        Fault{"BadColour", "/brain/colorExplode", "\"red\"",
              "\"brain.colorExplode\" must be a colour"},
        Fault{"BadHexDigit", "/platformColor", "\"#12345G\"", "\"platformColor\" must be a colour"},
        Fault{"Unknown", "/clock/speed", "3", "unknown setting \"clock.speed\""},
        Fault{"CurveBackwards", "/floatingText/animCurveAlpha", "[[0, 1], [0.5, 1], [0.4, 0]]",
              "\"floatingText.animCurveAlpha\" must be a list of keys"},
        Fault{"CurveEmpty", "/brain/intensityCurve", "[]", "\"brain.intensityCurve\""},
        Fault{"NegativeLerp", "/background/lerpLength", "-1", "\"background.lerpLength\" is -1"},
        Fault{"LifetimesCrossed", "/particles/lifetimeMax", "0.5", "\"particles.lifetimeMax\""},
        Fault{"BadAdChoice", "/connector/adUnitOnGameOver", "\"SOMETIMES\"",
              "\"connector.adUnitOnGameOver\" must be"},
        Fault{"NoProduct", "/connector/productName", "\"\"",
              "\"connector.productName\" must not be empty"},
        Fault{"VectorShort", "/clock/degreesPerSecond", "[0, 1]", "\"clock.degreesPerSecond\""}));

// Covers text that is cut short, valid JSON that is not an object, and a path that does not exist.
// The type matters: nlohmann's own exceptions do not derive from `std::runtime_error`, so one that
// escaped unconverted would fail here.
TEST(GameSettingsFile, NotJsonAndMissingFilesAreRefused) {
    EXPECT_THROW(GameSettings::FromJson("{", "x"), std::runtime_error);
    EXPECT_THROW(GameSettings::FromJson("[]", "x"), std::runtime_error);
    EXPECT_THROW(GameSettings::LoadFile("/nonexistent/numbrawl.json"), std::runtime_error);
}

}  // namespace
}  // namespace Numbrawl
