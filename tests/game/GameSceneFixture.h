#pragma once

#include <memory>
#include <string>

#include "RecordingPlatform.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Random.h"
#include "engine/services/Culture.h"
#include "engine/services/MemoryPrefs.h"
#include "engine/services/StorageKeys.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Utf8.h"
#include "game/GamePrefabs.h"
#include "game/GameSettings.h"
#include "game/QuestionsSettings.h"

namespace Numbrawl::testing {

inline std::string AssetFolder() {
    return NUMBRAWL_ASSET_DIR;
}

inline const GameSettings& ShippedGameSettings() {
    static const GameSettings settings =
        GameSettings::LoadFile(AssetFolder() + "/" + std::string(GameSettings::kFileName));
    return settings;
}

inline const QuestionsSettings& ShippedQuestionsSettings() {
    static const QuestionsSettings settings = QuestionsSettings::LoadFile(
        AssetFolder() + "/" + std::string(QuestionsSettings::kFileName));
    return settings;
}

// Every character advances half the font size; lines are 1.25 sizes high.
class HalfWidthMeasurer final : public engine::ITextMeasurer {
  public:
    float MeasureWidth(const engine::FontSpec& font, std::string_view text) override {
        return static_cast<float>(engine::utf8::CountCodePoints(text)) *
               static_cast<float>(font.pixelSize) * 0.5f;
    }
    engine::FontMetrics Metrics(const engine::FontSpec& font) override {
        const float s = static_cast<float>(font.pixelSize);
        return {s, s * 0.25f, s * 1.25f};
    }
};

// The whole game scene, headless, in a 1080 x 1920 window, stepped 1/64 s a frame. The first
// frame has run when the fixture is made, so the first game is prepared.
class GameSceneFixture {
  public:
    static constexpr double kFrame = 1.0 / 64.0;

    // With `withPlatform`, a RecordingPlatform stands in for the platform; otherwise the
    // connector has none, as in a build without it. `sounds` makes the game heard.
    explicit GameSceneFixture(bool withPlatform = true, engine::Prefs* prefs = nullptr,
                              const GameSounds::Sources& sounds = {})
        : prefs_(prefs != nullptr ? prefs : &memoryPrefs) {
        ui.SetTextMeasurer(&measurer);
        ui.SetScreenSize({1080, 1920});
        GameSceneContext context{ui,
                                 *prefs_,
                                 random,
                                 keys,
                                 culture,
                                 ShippedQuestionsSettings(),
                                 ShippedGameSettings(),
                                 AssetFolder(),
                                 withPlatform
                                     ? RecordingPlatform::Template(platform)
                                     : kavo::KAVOPlatformGameConnector::PlatformTemplate{}};
        scene = BuildGameScene(engine.GetScene(), context, sounds);
        Frame();
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runner.Step();
            ui.Layout();
        }
    }
    void Seconds(double seconds) { Frame(static_cast<int>(std::ceil(seconds / kFrame))); }

    // Declared before the engine: the canvases of its scene need the root to the end.
    engine::UIRoot ui;
    HalfWidthMeasurer measurer;
    engine::MemoryPrefs memoryPrefs;
    engine::Prefs* prefs_;
    engine::Random random{20240611};
    engine::StorageKeys keys{"numbrawl-test-k1", "numbrawl-test-iv2"};
    engine::Culture culture{"en-US"};
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::HeadlessRunner runner{engine, kFrame, &clock};
    RecordingPlatform* platform = nullptr;
    GameScene scene;
};

}  // namespace Numbrawl::testing
