// The coming-soon scene's music on its own, driven the way its panel drives it: the panel's
// open makes the scene active (its slide's first step comes first), the scene's animation
// begins, the slide runs in and later out, and the closed panel makes the scene inactive.
#include "platform/core/ComingSoonMusic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Scene.h"
#include "engine/services/MemoryPrefs.h"
#include "engine/services/RecordingAudioSink.h"
#include "platform/core/SoundSettings.h"

namespace kavo {
namespace {

// Short name for the volume ceiling; the expected volumes below are zero or worked out from it.
constexpr float kMax = ComingSoonMusic::MAX_VOLUME;

class ComingSoonMusicTest : public ::testing::Test {
  public:
    // Only EXPECT_ is possible here, because gtest's fatal ASSERT_ macros do not compile in a
    // constructor. The object is made inactive before the first step, so each test starts from a
    // hidden scene and has to show it itself.
    ComingSoonMusicTest() {
        auto loaded = sink.Load(std::string(NUMBRAWL_ASSET_DIR) + "/audio/coming_soon.wav");
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        engine::GameObject& object = engine.GetScene().CreateObject("Soon");
        music = &object.AddComponent<ComingSoonMusic>(&sink, loaded.Value(), settings);
        object.SetActive(false);
        runner.Step();
    }
    void SetSceneActive(bool active) { music->gameObject().SetActive(active); }
    // What the music's voice plays now, and how loud.
    bool Playing() { return music->IsPlaying(); }
    // Playing() is asked first because front() on an empty entry list is undefined; silent music
    // counts as 0. The volume is read through the voice of the first recorded entry, also after
    // later restarts, so the tests count on that voice still being the music's.
    float Heard() { return Playing() ? sink.VolumeOf(sink.Entries().front().voice) : 0.0f; }

    // Members are built in this order and each may only use the ones above it: settings needs
    // prefs, engine needs clock, runner needs both engine and clock.
    engine::MemoryPrefs prefs;
    SoundSettings settings{prefs};
    engine::RecordingAudioSink sink;
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::HeadlessRunner runner{engine, 1.0 / 64.0, &clock};
    ComingSoonMusic* music = nullptr;
};

TEST_F(ComingSoonMusicTest, PlaysFromTheStartAndFollowsThePanelsSlideInAndOut) {
    struct Step {
        const char* what;
        std::function<void(ComingSoonMusicTest&)> act;
        bool playing;
        float volume;
    };
    // The steps form one story: each starts from the state the one before it left, so they cannot
    // be reordered or run singly. Going in, the volume is kMax * percent; going out it is kMax -
    // kMax * percent, so 0.25 on the way out leaves three quarters. Percentages are clamped first:
    // 1.08 in gives kMax, and -0.2 out counts as 0 and also gives kMax.
    const Step steps[] = {
        {"the open's slide starts before the scene is shown",
         [](ComingSoonMusicTest& t) {
             // Set while the object is still inactive; the next step expects volume 0, so the
             // value has to survive the activation.
             t.music->SetTransitionPercent(0.0f, true);
             t.SetSceneActive(true);
         },
         false, 0.0f},
        {"the animation begins: from the start, as loud as the slide allows",
         [](ComingSoonMusicTest& t) { t.music->Begin(); }, true, 0.0f},
        {"half way in", [](ComingSoonMusicTest& t) { t.music->SetTransitionPercent(0.5f, true); },
         true, kMax * 0.5f},
        {"an eased slide overshoots 1: clamped",
         [](ComingSoonMusicTest& t) { t.music->SetTransitionPercent(1.08f, true); }, true, kMax},
        {"open", [](ComingSoonMusicTest& t) { t.music->SetTransitionPercent(1.0f, true); }, true,
         kMax},
        {"the animation begins again: from the start at full volume",
         [](ComingSoonMusicTest& t) { t.music->Begin(); }, true, kMax},
        {"a quarter of the way out",
         [](ComingSoonMusicTest& t) { t.music->SetTransitionPercent(0.25f, false); }, true,
         kMax - kMax * 0.25f},
        {"below 0: clamped",
         [](ComingSoonMusicTest& t) { t.music->SetTransitionPercent(-0.2f, false); }, true, kMax},
        {"out", [](ComingSoonMusicTest& t) { t.music->SetTransitionPercent(1.0f, false); }, true,
         0.0f},
        {"the closed panel hides the scene",
         [](ComingSoonMusicTest& t) { t.SetSceneActive(false); }, false, 0.0f},
        {"an open without a slide: heard at once at full volume",
         [](ComingSoonMusicTest& t) {
             // The last slide ended at volume 0 and no new percentage is set here, so kMax is
             // heard only if hiding the scene or showing it again drops the old slide.
             t.SetSceneActive(true);
             t.music->Begin();
         },
         true, kMax},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        EXPECT_EQ(Playing(), step.playing);
        EXPECT_NEAR(Heard(), step.volume, 1e-5);
    }
    // Begin is called in three steps. The slide steps and the hiding must not add a play of their
    // own.
    const auto played = sink.Played();
    EXPECT_EQ(played, (std::vector<std::string>{"coming_soon", "coming_soon", "coming_soon"}))
        << "each begin starts the music again from its start";
    // The sink records other kinds of entry besides plays, and the loop flag is checked on plays
    // alone.
    for (const auto& e : sink.Entries()) {
        if (e.kind == engine::RecordingAudioSink::Entry::Kind::Play) {
            EXPECT_TRUE(e.loop) << "the music loops while the scene runs";
        }
    }
}

TEST_F(ComingSoonMusicTest, TheMusicSwitchAndTheMuteSilenceIt) {
    settings.SetMusicOn(false);
    SetSceneActive(true);
    music->Begin();
    EXPECT_FALSE(Playing()) << "off: nothing begins";
    // No second Begin follows, so the music has to remember that the scene began while the switch
    // was off. The unmute below relies on the same memory.
    settings.SetMusicOn(true);
    EXPECT_TRUE(Playing()) << "on again while the scene runs: it starts";
    EXPECT_NEAR(Heard(), kMax, 1e-5);
    settings.SetMuted(true);
    EXPECT_FALSE(Playing()) << "a mute stops it";
    settings.SetMuted(false);
    EXPECT_TRUE(Playing());
    settings.SetEffectsOn(false);
    EXPECT_TRUE(Playing()) << "the effects switch leaves the music alone";

    // The scene is hidden before the switch is turned off and on, so a remembered Begin must no
    // longer count.
    SetSceneActive(false);
    settings.SetMusicOn(false);
    settings.SetMusicOn(true);
    EXPECT_FALSE(Playing()) << "switching on while the scene is hidden starts nothing";
}

TEST(ComingSoonMusicSilent, WithoutADeviceTheSceneRunsSilently) {
    engine::MemoryPrefs prefs;
    SoundSettings settings{prefs};
    engine::RecordingAudioSink none(false);
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::HeadlessRunner runner{engine, 1.0 / 64.0, &clock};
    auto& object = engine.GetScene().CreateObject("Soon");
    auto& music =
        object.AddComponent<ComingSoonMusic>(&none, engine::AudioSink::kNoSound, settings);
    auto& silent =
        object.AddComponent<ComingSoonMusic>(nullptr, engine::AudioSink::kNoSound, settings);
    runner.Step();
    // Both ways of having no sound go through the same calls: a sink with no loaded sound, and no
    // sink at all. Volume() still follows the slide to half of kMax, although nothing plays.
    for (ComingSoonMusic* m : {&music, &silent}) {
        m->SetTransitionPercent(0.5f, true);
        m->Begin();
        EXPECT_FALSE(m->IsPlaying());
        EXPECT_NEAR(m->Volume(), kMax * 0.5f, 1e-5);
    }
    object.SetActive(false);
    EXPECT_TRUE(none.Entries().empty());
}

}  // namespace
}  // namespace kavo
