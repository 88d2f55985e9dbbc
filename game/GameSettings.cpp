#include "game/GameSettings.h"

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/SettingsReader.h"

namespace Numbrawl {
namespace {

using nlohmann::json;

using Reader = engine::SettingsReader;

constexpr std::string_view kWhat = "numbrawl settings";

kavo::AdUnitChoice AdChoice(Reader& r, const char* key) {
    const std::string name = r.String(key);
    for (auto choice : {kavo::AdUnitChoice::INTERSTITIAL_ONLY, kavo::AdUnitChoice::REWARDVIDEO_ONLY,
                        kavo::AdUnitChoice::INTERSTIATIAL_REWARD_MUTUAL}) {
        if (name == kavo::ToString(choice))
            return choice;
    }
    r.Fail("\"" + r.Name(key) +
           "\" must be \"INTERSTITIAL_ONLY\", \"REWARDVIDEO_ONLY\" or "
           "\"INTERSTIATIAL_REWARD_MUTUAL\", not \"" +
           name + "\"");
}

constexpr float kBig = 1.0e6f;

GlowPulseSettings ReadPulse(Reader& r) {
    GlowPulseSettings pulse;
    pulse.maxIntensity = r.Float("maxIntensity", 0.0f, 100.0f);
    pulse.intensityCurve = r.Curve("intensityCurve");
    return pulse;
}

}  // namespace

GameSettings GameSettings::FromJson(std::string_view text, std::string_view source) {
    const json root = Reader::Parse(text, kWhat, source);
    Reader r(root, "", kWhat, source);
    GameSettings s;
    s.answerButtons = r.Int("answerButtons", 1, 6);
    s.platformColor = r.ColorValue("platformColor");
    {
        Reader b = r.Object("background");
        s.background.startColor = b.ColorValue("startColor");
        s.background.endColor = b.ColorValue("endColor");
        s.background.lerpLength = b.Float("lerpLength", 0.01f, 600.0f);
        b.Finish();
    }
    {
        Reader b = r.Object("brain");
        s.brain.pulse = ReadPulse(b);
        s.brain.colorDefault = b.ColorValue("colorDefault");
        s.brain.colorExplode = b.ColorValue("colorExplode");
        s.brainDegreesPerSecond = b.Vector3Value("degreesPerSecond");
        b.Finish();
    }
    {
        Reader c = r.Object("clock");
        s.clock = ReadPulse(c);
        s.clockDegreesPerSecond = c.Vector3Value("degreesPerSecond");
        c.Finish();
    }
    {
        Reader c = r.Object("checkmark");
        s.checkmark.pulse = ReadPulse(c);
        s.checkmark.colorCheckmark = c.ColorValue("colorCheckmark");
        s.checkmark.colorX = c.ColorValue("colorX");
        c.Finish();
    }
    {
        Reader f = r.Object("floatingText");
        s.floatingText.localMoveDistance = f.Float("localMoveDistance", -kBig, kBig);
        s.floatingText.animCurvePosY = f.Curve("animCurvePosY");
        s.floatingText.animCurveAlpha = f.Curve("animCurveAlpha");
        f.Finish();
    }
    {
        Reader p = r.Object("particles");
        s.particles.lifetimeMin = p.Float("lifetimeMin", 0.01f, 60.0f);
        s.particles.lifetimeMax = p.Float("lifetimeMax", s.particles.lifetimeMin, 60.0f);
        s.particles.speedMin = p.Float("speedMin", 0.0f, kBig);
        s.particles.speedMax = p.Float("speedMax", s.particles.speedMin, kBig);
        s.particles.sizeMin = p.Float("sizeMin", 1.0f, 2000.0f);
        s.particles.sizeMax = p.Float("sizeMax", s.particles.sizeMin, 2000.0f);
        s.particles.gravity = p.Float("gravity", -kBig, kBig);
        s.particles.rate = p.Float("rate", 0.0f, 1000.0f);
        Reader c = p.Object("colors");
        s.particles.colors = {c.ColorValue("add"), c.ColorValue("subtract"),
                              c.ColorValue("multiply"), c.ColorValue("divide")};
        c.Finish();
        p.Finish();
    }
    {
        Reader c = r.Object("connector");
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
        k.adUnitOnGameOver = AdChoice(c, "adUnitOnGameOver");
        k.adUnitOnSecondChances = AdChoice(c, "adUnitOnSecondChances");
        k.adUnitOnMidGame = AdChoice(c, "adUnitOnMidGame");
        k.adUnitOnLevelComplete = AdChoice(c, "adUnitOnLevelComplete");
        k.adUnitOnGameRewards = AdChoice(c, "adUnitOnGameRewards");
        k.adjustCameraProperties = c.Bool("adjustCameraProperties");
        k.platformCameraDepth = c.Float("platformCameraDepth", -kBig, kBig);
        k.platformButtonColor = s.platformColor;
        if (k.productName.empty())
            c.Fail("\"connector.productName\" must not be empty");
        c.Finish();
    }
    r.Finish();
    return s;
}

GameSettings GameSettings::LoadFile(const std::string& path) {
    GameSettings s = FromJson(Reader::ReadFile(path, kWhat), path);
    s.theme = engine::Theme::LoadFile(
        (std::filesystem::path(path).parent_path() / "theme.json").string());
    return s;
}

}  // namespace Numbrawl
