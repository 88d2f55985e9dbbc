// The menu and its information panels as the app builds them, driven by taps through the
// real event system: the language choice, the sound switches over the real preference store,
// the menu's navigation and the questions' folding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>

#include "UiRig.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Device.h"
#include "engine/services/FakeDevicePlatform.h"
#include "engine/services/RecordingAudioSink.h"
#include "engine/services/SqlitePrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Material.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Toggle.h"
#include "platform/core/ComingSoonMusic.h"
#include "platform/core/SoundSettings.h"
#include "platform/ui/InfoLinks.h"
#include "platform/ui/PanelComingSoon.h"
#include "platform/ui/PanelFAQ.h"
#include "platform/ui/PanelHowItWorks.h"
#include "platform/ui/PanelHowToWithdrawIOTA.h"
#include "platform/ui/PanelLanguage.h"
#include "platform/ui/PanelMainMenu.h"
#include "platform/ui/PanelReferral.h"
#include "platform/ui/PanelReferralPlatformEvents.h"
#include "platform/ui/PanelSound.h"
#include "platform/ui/PanelWhatIsIOTA.h"
#include "platform/ui/PlatformUIPrefab.h"
#include "platform/ui/PopUpOneButton.h"
#include "platform/ui/Soon.h"
#include "platform/ui/widgets/ButtonMenu.h"
#include "platform/ui/widgets/Dot.h"
#include "platform/ui/widgets/InfoParticles.h"
#include "platform/ui/widgets/SlideHorizontal.h"
#include "platform/ui/widgets/SlideVertical.h"
#include "tests/support/TempFolder.h"

namespace kavo::testing {
namespace {

// Account links whose language choice switches `terms`.
UserAccountData::Links SwitchingTerms(engine::testing::MemoryTerms& terms) {
    UserAccountData::Links links;
    links.setLanguage = [&terms](std::string_view code) { terms.Switch(std::string(code)); };
    return links;
}

engine::Vector2 Centre(const engine::Component& c) {
    auto corners = engine::RectTransform::Of(c.gameObject()).GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// The platform's screens over a preference store, with account data whose language choice
// switches the term tables, as the app wires it.
class MenuScreens : public engine::testing::UiFixture {
  public:
    // `firstLaunch`: the tutorial has not been seen, so it opens at start.
    // `audio` (may be null) must outlive the screens.
    explicit MenuScreens(engine::Prefs& store, bool firstLaunch = false,
                         engine::AudioSink* audio = nullptr)
        : prefs(store, keys), user(prefs, SwitchingTerms(terms)), sound(store) {
        if (!firstLaunch)
            user.SetUserViewingHowItWorks();
        settings = UISettings::FromTheme(theme);
        ui.SetTermSource(&terms);
        PlatformUIContext c;
        c.ui = &ui;
        c.theme = &theme;
        c.settings = &settings;
        c.userData = &user;
        c.soundSettings = &sound;
        c.device = &device;
        c.analytics = &analytics;
        c.assetFolder = NUMBRAWL_ASSET_DIR;  // the links' settings and the art
        c.audio = audio;
        parts = BuildPlatformUI(engine.GetScene(), nullptr, c);
        Frame();
    }
    ~MenuScreens() { ui.SetTermSource(nullptr); }

    void Tap(const engine::Component& c) { ui.Events().Tap(Centre(c)); }
    // Opens `type` with a slide and lets it finish.
    void OpenSettled(PanelTypes type) {
        parts.panelManager->OpenPanel(type, TransitionTypes::Left);
        Frame(40);
    }

    engine::StorageKeys keys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};
    ProtectedPreferences prefs;
    engine::testing::MemoryTerms terms;
    UserAccountData user;
    SoundSettings sound;
    RecordingAnalytics analytics;
    engine::FakeDevicePlatform platform;
    testsupport::TempFolder folder{"numbrawl-menu"};
    engine::DataFolder dataFolder = engine::DataFolder::Open(folder.Path()).Value();
    engine::Device device{platform, dataFolder, "1.2.3", {}};
    UISettings settings;
    PlatformUIParts parts;
};

TEST(LanguagePanel, ChoosingALanguageStoresItsIndexSwitchesTheTextAndMarksOnlyItsRow) {
    engine::MemoryPrefs store;
    MenuScreens s(store);
    s.terms.tables["de-DE"]["language_title"] = "Sprache";
    s.OpenSettled(PanelTypes::Language);
    const PanelLanguage::View& v = s.parts.language->GetView();
    EXPECT_TRUE(v.menu[2]->IsChosen()) << "English is marked before any choice";

    s.Tap(*v.languages[4]);  // German
    EXPECT_EQ(s.user.UserLanguageIndex(), 4);
    EXPECT_EQ(s.terms.language, "de-DE");
    for (size_t i = 0; i < v.menu.size(); ++i)
        EXPECT_EQ(v.menu[i]->IsChosen(), i == 4) << "row " << i;

    // The choice survives a restart: a new account record over the same store loads it.
    ProtectedPreferences again(store, s.keys);
    engine::testing::MemoryTerms shown;
    UserAccountData restarted(again, SwitchingTerms(shown));
    restarted.LoadLanguageChoice();
    EXPECT_EQ(restarted.UserLanguageIndex(), 4);
    EXPECT_EQ(shown.language, "de-DE");
}

// The language rows act even while the panel is blocked; back does not.
TEST(LanguagePanel, ARowTappedDuringTheSlideStillSwitchesButBackWaits) {
    engine::MemoryPrefs store;
    MenuScreens s(store);
    s.parts.panelManager->OpenPanel(PanelTypes::Language, TransitionTypes::Left);
    s.parts.panelManager->SetPreviousPanelType(PanelTypes::Background);
    s.Frame(3);
    ASSERT_TRUE(s.parts.language->IsInteractionBlocked());
    const PanelLanguage::View& v = s.parts.language->GetView();
    s.Tap(*v.languages[9]);
    EXPECT_EQ(s.terms.language, "ru");
    EXPECT_EQ(s.user.UserLanguageIndex(), 9);
    s.Tap(*v.back);
    EXPECT_TRUE(s.parts.language->IsOpen()) << "back is blocked during the slide";
    s.Frame(40);
    s.Tap(*v.back);
    EXPECT_FALSE(s.parts.language->IsOpen());
}

// A switch flipped in the panel is kept by the SQLite store and shown again after a restart;
// one flipped while the panel slides changes nothing.
TEST(SoundPanel, SwitchesPersistOverARestartWithTheRealStore) {
    testsupport::TempFolder folder("numbrawl-sound");
    const auto file = std::filesystem::path(folder.Path()) / "prefs.db";
    {
        auto store = engine::SqlitePrefs::Open(file);
        ASSERT_TRUE(store) << store.Error();
        MenuScreens s(*store.Value());
        s.parts.panelManager->OpenPanel(PanelTypes::Sound, TransitionTypes::Left);
        s.Frame(3);
        const PanelSound::View& v = s.parts.sound->GetView();
        s.Tap(*v.music);  // during the slide: put back
        EXPECT_TRUE(v.music->isOn());
        EXPECT_TRUE(s.sound.MusicOn());
        s.Frame(40);
        s.Tap(*v.music);
        EXPECT_FALSE(v.music->isOn());
        EXPECT_FALSE(s.sound.MusicOn());
        EXPECT_TRUE(s.sound.EffectsOn());
    }
    auto store = engine::SqlitePrefs::Open(file);
    ASSERT_TRUE(store) << store.Error();
    MenuScreens s(*store.Value());
    EXPECT_FALSE(s.sound.MusicOn());
    s.OpenSettled(PanelTypes::Sound);
    const PanelSound::View& v = s.parts.sound->GetView();
    EXPECT_FALSE(v.music->isOn()) << "the panel shows the stored switch";
    EXPECT_TRUE(v.effects->isOn());
    s.Tap(*v.effects);
    EXPECT_FALSE(s.sound.EffectsOn());
}

TEST(MainMenu, RowsOpenTheirPanels) {
    engine::MemoryPrefs store;
    struct Case {
        engine::Button* PanelMainMenu::View::*row;
        PanelTypes opens;  // None: a panel this build does not have
    };
    const Case cases[] = {
        {&PanelMainMenu::View::buttonFAQ, PanelTypes::FAQ},
        {&PanelMainMenu::View::buttonLanguage, PanelTypes::Language},
        {&PanelMainMenu::View::buttonSound, PanelTypes::Sound},
        {&PanelMainMenu::View::buttonReferral, PanelTypes::Referral},
        {&PanelMainMenu::View::buttonTerms, PanelTypes::Terms},
        {&PanelMainMenu::View::buttonClose, PanelTypes::Balance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.opens));
        MenuScreens s(store);
        s.OpenSettled(PanelTypes::MainMenu);
        s.Tap(*(s.parts.mainMenu->GetView().*c.row));
        s.Frame(40);
        if (c.opens == PanelTypes::None) {
            EXPECT_TRUE(s.parts.mainMenu->IsOpen());
            continue;
        }
        EXPECT_FALSE(s.parts.mainMenu->IsOpen());
        EXPECT_TRUE(s.parts.panelManager->IsPanelOpen(c.opens));
    }
}

TEST(MainMenu, TheVerifyRowShowsOnlyWhileTheEmailIsNotVerified) {
    engine::MemoryPrefs store;
    MenuScreens s(store);
    const PanelMainMenu::View& v = s.parts.mainMenu->GetView();
    s.OpenSettled(PanelTypes::MainMenu);
    EXPECT_TRUE(v.buttonVerifyAccount->gameObject().activeSelf());
    s.parts.panelManager->ClosePanel(PanelTypes::MainMenu, TransitionTypes::Immediate);
    s.user.SetUserEmailIsVerified(true);
    s.OpenSettled(PanelTypes::MainMenu);
    EXPECT_FALSE(v.buttonVerifyAccount->gameObject().activeSelf());
}

TEST(FAQ, AQuestionUnfoldsItsAnswerFoldsBackAndReopeningFoldsEverything) {
    engine::MemoryPrefs store;
    MenuScreens s(store);
    s.OpenSettled(PanelTypes::FAQ);
    const PanelFAQ::View& v = s.parts.faq->GetView();
    s.Tap(*v.questions[0]);
    s.Frame();
    EXPECT_TRUE(v.answerRows[0]->activeSelf());
    EXPECT_FALSE(v.questions[0]->gameObject().activeSelf());
    s.Tap(*v.answers[0]);
    s.Frame();
    EXPECT_FALSE(v.answerRows[0]->activeSelf());
    EXPECT_TRUE(v.questions[0]->gameObject().activeSelf());

    s.Tap(*v.questions[1]);
    s.Frame();
    ASSERT_TRUE(v.answerRows[1]->activeSelf());
    // Back goes to the menu, and the questions start folded next time.
    s.Tap(*v.back);
    s.Frame(40);
    EXPECT_TRUE(s.parts.panelManager->IsPanelOpen(PanelTypes::MainMenu));
    s.parts.panelManager->ClosePanel(PanelTypes::MainMenu, TransitionTypes::Immediate);
    s.OpenSettled(PanelTypes::FAQ);
    EXPECT_FALSE(v.answerRows[1]->activeSelf());
}

// Skip and get started mark the tutorial seen; from the menu they go back to it, on first
// launch they go on to sign-up (a slot this build leaves empty: the tutorial just closes).
TEST(Tutorial, LeavingItReturnsToTheMenuOrGoesOnToSignUp) {
    struct Case {
        bool firstLaunch;
        engine::Button* PanelHowItWorks::View::*button;
    };
    for (const Case& c : {Case{true, &PanelHowItWorks::View::buttonSkip},
                          Case{true, &PanelHowItWorks::View::buttonGetStarted},
                          Case{false, &PanelHowItWorks::View::buttonSkip}}) {
        SCOPED_TRACE(c.firstLaunch);
        engine::MemoryPrefs store;
        MenuScreens s(store, c.firstLaunch);
        PanelManager& pm = *s.parts.panelManager;
        if (c.firstLaunch) {
            EXPECT_TRUE(pm.IsPanelOpen(PanelTypes::HowItWorks)) << "opens by itself";
            s.Frame(40);
        } else {
            s.OpenSettled(PanelTypes::MainMenu);
            s.Tap(*s.parts.mainMenu->GetView().buttonHowItWorks);
            s.Frame(40);
        }
        ASSERT_TRUE(pm.IsPanelOpen(PanelTypes::HowItWorks));
        // A page further on, the tutorial starts on its first page next time.
        s.parts.howItWorks->GetView().slideHorizontal->ShowPage(2);
        s.Frame(40);
        s.Tap(*(s.parts.howItWorks->GetView().*c.button));
        s.Frame(40);
        EXPECT_TRUE(s.user.SawHowItWorks());
        const auto& ev = s.analytics.events;
        for (auto e :
             {IUIAnalytics::InfoEvent::TutorialStart, IUIAnalytics::InfoEvent::TutorialEnd})
            EXPECT_EQ(
                std::count(ev.begin(), ev.end(), "info:" + std::to_string(static_cast<int>(e))), 1);
        EXPECT_FALSE(pm.IsPanelOpen(PanelTypes::HowItWorks));
        EXPECT_EQ(pm.IsPanelOpen(PanelTypes::MainMenu), !c.firstLaunch);
        pm.OpenPanel(PanelTypes::HowItWorks, TransitionTypes::Immediate);
        EXPECT_EQ(s.parts.howItWorks->GetView().slideHorizontal->ClosestPageIndex(), 0);
    }
}

// While the explainer is open its dots pulse, each pulse with the next number.
TEST(IOTAExplainer, DotsPulseWhileItIsOpenAndTheCountStartsAgainOnReopening) {
    engine::MemoryPrefs store;
    MenuScreens s(store);
    s.settings.LimitsPulseInterval = {0.25f, 0.25f};
    s.OpenSettled(PanelTypes::WhatIsIOTA);
    s.parts.panelManager->SetPreviousPanelType(PanelTypes::Background);
    const int after = s.parts.whatIsIOTA->PulseIndex();
    EXPECT_GE(after, 1);
    s.Frame(64);  // one second: four more pulses
    EXPECT_EQ(s.parts.whatIsIOTA->PulseIndex(), after + 4);
    bool grown = false;
    for (Dot* d : s.parts.whatIsIOTA->GetView().dots)
        grown = grown || d->Scale() != 1.0f;
    EXPECT_TRUE(grown);
    s.Tap(*s.parts.whatIsIOTA->GetView().buttonSkip);
    s.Frame(40);
    ASSERT_FALSE(s.parts.whatIsIOTA->IsOpen());
    const int closedAt = s.parts.whatIsIOTA->PulseIndex();
    s.Frame(64);
    EXPECT_EQ(s.parts.whatIsIOTA->PulseIndex(), closedAt) << "no pulses while closed";
    s.parts.panelManager->OpenPanel(PanelTypes::WhatIsIOTA, TransitionTypes::Immediate);
    EXPECT_EQ(s.parts.whatIsIOTA->PulseIndex(), 0);
}

// The tutorial's and the explainer's drifting symbols: there at once when the panel opens,
// drawn with the per-run materials so the panel's fade reaches them and never the authored
// ones, and no more emitted once the panel leaves, by skip or by the explainer's moon.
TEST(InfoPanels, TheSymbolsRiseWhileOpenFadeWithThePanelAndStopWhenItLeaves) {
    struct Case {
        const char* name;
        engine::Button* PanelMainMenu::View::*row;
        PanelTypes type;
        size_t symbols;
    };
    for (const Case& c :
         {Case{"tutorial", &PanelMainMenu::View::buttonHowItWorks, PanelTypes::HowItWorks, 3},
          Case{"explainer", &PanelMainMenu::View::buttonWhatIsIOTA, PanelTypes::WhatIsIOTA, 2}}) {
        SCOPED_TRACE(c.name);
        engine::MemoryPrefs store;
        MenuScreens s(store);
        const bool tutorial = c.type == PanelTypes::HowItWorks;
        Panel& panel = tutorial ? static_cast<Panel&>(*s.parts.howItWorks)
                                : static_cast<Panel&>(*s.parts.whatIsIOTA);
        const InfoParticles& particles = tutorial ? *s.parts.howItWorks->GetView().particles
                                                  : *s.parts.whatIsIOTA->GetView().particles;
        engine::Button& leave = tutorial ? *s.parts.howItWorks->GetView().buttonSkip
                                         : *s.parts.whatIsIOTA->GetView().buttonMoon;
        s.OpenSettled(PanelTypes::MainMenu);
        s.Tap(*(s.parts.mainMenu->GetView().*c.row));
        s.Frame(2);
        ASSERT_TRUE(panel.IsOpen());
        EXPECT_TRUE(particles.IsPlaying());
        EXPECT_GT(particles.ParticleCount(), 10) << "the panel opened on an empty sky";
        s.Frame(40);

        const UISettings::Materials& run = s.settings.InstanceMaterials();
        const UISettings::Materials& authored = s.settings.materials;
        ASSERT_EQ(particles.Systems().size(), c.symbols);
        for (const engine::ParticleSystem* system : particles.Systems()) {
            const auto& m = system->material();
            EXPECT_TRUE(m == run.ParticleCross || m == run.ParticleO || m == run.ParticleDollar);
        }
        panel.SetFade(0.25f);
        EXPECT_FLOAT_EQ(run.ParticleCross->Alpha(), 0.25f);
        EXPECT_FLOAT_EQ(run.ParticleO->Alpha(), 0.25f);
        EXPECT_FLOAT_EQ((tutorial ? run.ParticleDollar : run.Stencil)->Alpha(), 0.25f);
        EXPECT_FLOAT_EQ(authored.ParticleCross->Alpha(), 1.0f) << "the authored one faded";
        panel.SetFade(1.0f);

        s.Tap(leave);
        s.Frame(40);
        EXPECT_FALSE(panel.IsOpen());
        EXPECT_TRUE(s.parts.panelManager->IsPanelOpen(PanelTypes::MainMenu));
        EXPECT_FALSE(particles.IsPlaying());
    }
}

// The night scene runs from the panel's open to the end of its close, and its mask is wiped
// off by the slide in and back on by the slide out.
TEST(ComingSoon, TheSceneRunsWhileOpenAndItsMaskFollowsTheSlide) {
    engine::MemoryPrefs store;
    MenuScreens s(store);
    PanelComingSoon& panel = *s.parts.comingSoon;
    Soon& soon = *panel.GetView().soon;
    auto maskX = [&] {
        return engine::RectTransform::Of(soon.GetParts().mask->gameObject()).anchoredPosition().x;
    };
    const float w = engine::RectTransform::Of(soon.gameObject()).Size().x;
    EXPECT_FALSE(soon.gameObject().activeInHierarchy());
    s.parts.panelManager->OpenPanel(PanelTypes::ComingSoon, TransitionTypes::Left);
    s.parts.panelManager->SetPreviousPanelType(PanelTypes::Background);
    EXPECT_TRUE(soon.gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(soon.MoonWidth(), 0.0f) << "the moon rises from nothing";
    s.Frame(4);
    EXPECT_LT(maskX(), 0.0f);
    EXPECT_GT(maskX(), -w) << "part way off during the slide";
    s.Frame(300);
    EXPECT_FLOAT_EQ(maskX(), -w);
    EXPECT_TRUE(soon.IsComplete());
    EXPECT_GT(soon.MoonWidth(), 0.0f);
    s.Tap(*panel.GetView().buttonBack);
    s.Frame(4);
    EXPECT_GT(maskX(), -w) << "coming back on as the panel leaves";
    s.Frame(40);
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_FALSE(soon.gameObject().activeInHierarchy());
    // Opened without a slide, nothing wipes the mask: it must not stay over the scene.
    s.parts.panelManager->OpenPanel(PanelTypes::ComingSoon, TransitionTypes::Immediate);
    EXPECT_FLOAT_EQ(maskX(), -w);
}

// The desktop opens its audio device after the first frame, when the screens are built: the
// music is decoded at the first open that finds the device, and plays from then on.
TEST(ComingSoon, TheMusicLoadsAtTheFirstOpenAfterTheDeviceOpened) {
    engine::MemoryPrefs store;
    engine::RecordingAudioSink sink(false);
    MenuScreens s(store, false, &sink);
    PanelComingSoon& panel = *s.parts.comingSoon;
    const Soon& soon = *panel.GetView().soon;
    auto openThenClose = [&] {
        s.OpenSettled(PanelTypes::ComingSoon);
        s.parts.panelManager->SetPreviousPanelType(PanelTypes::Background);
        const bool playing = soon.GetParts().music != nullptr && soon.GetParts().music->IsPlaying();
        s.Tap(*panel.GetView().buttonBack);
        s.Frame(40);
        EXPECT_FALSE(panel.IsOpen());
        return playing;
    };
    EXPECT_FALSE(openThenClose());
    EXPECT_EQ(soon.GetParts().music, nullptr) << "no device yet: nothing to decode";

    sink.SetAvailable(true);
    EXPECT_TRUE(openThenClose()) << "the music plays once the device is open";
    EXPECT_EQ(sink.Played(), std::vector<std::string>{"coming_soon"});
    EXPECT_TRUE(openThenClose());
    EXPECT_EQ(sink.Loaded(), 1u) << "decoded once";
    // In the app the sound settings outlive the scene; here the fixture's scene goes last,
    // so the music goes first.
    s.engine.GetScene().Destroy(panel.GetView().soon->gameObject());
    s.Frame();
}

// The scene's layers move with its camera while the moon rises, the near hills more than the
// far moon, and come to rest where they are laid out; a still scene then changes nothing.
TEST(ComingSoon, TheCameraGlidesToRestWithNearLayersMovingMostThenStaysStill) {
    engine::MemoryPrefs store;
    MenuScreens s(store);
    Soon& soon = *s.parts.comingSoon->GetView().soon;
    engine::RectTransform& hills = *soon.GetParts().hills;
    engine::RectTransform& moon = *soon.GetParts().moon;
    s.parts.panelManager->OpenPanel(PanelTypes::ComingSoon, TransitionTypes::Immediate);
    s.Frame(2);
    const engine::Vector2 hillsStart = hills.anchoredPosition();
    const engine::Vector2 moonStart = moon.anchoredPosition();
    const float hillsStartScale = hills.localScale().x;
    const float moonStartScale = moon.localScale().x;
    EXPECT_FALSE(soon.CameraSettled());
    s.Frame(600);
    ASSERT_TRUE(soon.IsComplete());
    ASSERT_TRUE(soon.CameraSettled());
    const engine::Vector2 hillsRest = hills.anchoredPosition();
    const engine::Vector2 moonRest = moon.anchoredPosition();
    EXPECT_GT(std::abs(moonStart.x - moonRest.x), 0.0f) << "the camera started away from rest";
    EXPECT_GT(std::abs(hillsStart.x - hillsRest.x), std::abs(moonStart.x - moonRest.x))
        << "the near layer moved more";
    EXPECT_GT(hillsStartScale, moonStartScale);
    EXPECT_GT(moonStartScale, 1.0f);
    EXPECT_EQ(hills.localScale().x, 1.0f) << "at rest the layers show as laid out";
    EXPECT_EQ(moon.localScale().x, 1.0f);
    // The end of the rise as pictures show it is the same rest pose.
    soon.Finish();
    EXPECT_EQ(hills.anchoredPosition().x, hillsRest.x);
    EXPECT_EQ(hills.anchoredPosition().y, hillsRest.y);
    EXPECT_EQ(moon.anchoredPosition().x, moonRest.x);
    // Nothing moves any more, so nothing needs drawing again.
    hills.SetAnchoredPosition({hillsRest.x + 1, hillsRest.y});
    s.Frame(10);
    EXPECT_EQ(hills.anchoredPosition().x, hillsRest.x + 1) << "the settled camera places nothing";
}

// The referral panel of a signed-in player, with the claims it sends recorded and answered by
// the test.
class Referral : public ::testing::Test {
  protected:
    void SetUp() override {
        UserData record;
        record.ref_code = "k7m2q9xa";
        s.user.SetUserData(record);
        s.parts.referralEvents->SetSender([this](const SendFriendReferralBody& body,
                                                 PanelReferralPlatformEvents::Reply ok,
                                                 PanelReferralPlatformEvents::Reply failed) {
            sent.push_back(body.refCode);
            onSuccess = std::move(ok);
            onError = std::move(failed);
        });
    }
    // Types `code` and taps claim.
    void Claim(const std::string& code) {
        const PanelReferral::View& v = s.parts.referral->GetView();
        v.friendsCode->SetText(code);
        s.Tap(*v.claim);
    }
    POPUP_TYPE Shown() const {
        const auto& open = s.parts.popUpManager->OpenPopUps();
        auto* one = open.empty() ? nullptr : dynamic_cast<PopUpOneButton*>(open.back());
        return one != nullptr ? one->Kind() : POPUP_TYPE::NONE;
    }
    void DismissPopUp() {
        s.Tap(*s.parts.oneButton->GetView().button);
        s.Frame();
    }

    engine::MemoryPrefs store;
    MenuScreens s{store};
    std::vector<std::string> sent;
    PanelReferralPlatformEvents::Reply onSuccess, onError;
};

TEST_F(Referral, ARejectedCodeIsNeverSentAgainInAnyLetterCase) {
    s.OpenSettled(PanelTypes::Referral);
    EXPECT_EQ(s.parts.referral->GetView().code->text(), "K7M2-Q9XA");

    Claim("AB12-CD34");
    ASSERT_EQ(sent, std::vector<std::string>{"ab12-cd34"});
    EXPECT_TRUE(s.parts.referral->IsWaiting());
    onError(R"({"message":"Invalid or unusable referral code."})");
    EXPECT_FALSE(s.parts.referral->IsWaiting());
    EXPECT_EQ(Shown(), POPUP_TYPE::REFERRAL_MISSING);
    DismissPopUp();

    for (const char* again : {"AB12-CD34", "ab12-cd34", "Ab12-cD34"}) {
        SCOPED_TRACE(again);
        Claim(again);
        EXPECT_EQ(Shown(), POPUP_TYPE::REFERRAL_MISSING);
        EXPECT_EQ(sent.size(), 1u) << "a code sent once is not sent again";
        DismissPopUp();
    }
}

TEST_F(Referral, MalformedCodesStopLocallyAndOtherFailuresSayServerError) {
    s.OpenSettled(PanelTypes::Referral);
    for (const char* bad : {"", "abc", "ab12cd345", "ab1!cd34"}) {
        SCOPED_TRACE(bad);
        Claim(bad);
        EXPECT_EQ(Shown(), POPUP_TYPE::MISSING_REFERRAL_CODE);
        DismissPopUp();
    }
    EXPECT_TRUE(sent.empty());
    Claim("zz99yy88");
    ASSERT_EQ(sent.size(), 1u);
    onError("Bad gateway");
    EXPECT_EQ(Shown(), POPUP_TYPE::SERVER_ERROR);
    EXPECT_FALSE(s.parts.referral->IsWaiting());
}

TEST_F(Referral, AnAcceptedCodeClosesTheDrawerAndGrowsTheRewardIn) {
    s.OpenSettled(PanelTypes::Referral);
    const PanelReferral::View& v = s.parts.referral->GetView();
    EXPECT_TRUE(v.drawer->IsOpenTarget());
    EXPECT_FALSE(v.rewardRow->gameObject().activeSelf());
    Claim("zz99yy88");
    onSuccess("{}");
    EXPECT_EQ(Shown(), POPUP_TYPE::REFERRAL_PENDING);
    EXPECT_FALSE(v.drawer->IsOpenTarget());
    EXPECT_TRUE(v.rewardRow->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(v.reward->color().a, 0.0f) << "the picture waits for the row to grow";
    s.Frame(64);
    EXPECT_FLOAT_EQ(v.reward->color().a, 1.0f);
}

TEST_F(Referral, APendingReferralShowsTheRewardAtOnceAndThePendingPopUp) {
    UserData record;
    record.ref_code = "k7m2q9xa";
    record.ref_used = 1;
    record.ref_status = 0;
    s.user.SetUserData(record);
    s.OpenSettled(PanelTypes::Referral);
    const PanelReferral::View& v = s.parts.referral->GetView();
    EXPECT_FALSE(v.drawer->IsOpenTarget());
    EXPECT_TRUE(v.rewardRow->gameObject().activeSelf());
    EXPECT_EQ(Shown(), POPUP_TYPE::REFERRAL_PENDING);
}

// Copy and share say what they did: the code or the invitation is on the clipboard.
TEST_F(Referral, CopyAndShareConfirmWhatReachedTheClipboard) {
    s.OpenSettled(PanelTypes::Referral);
    const PanelReferral::View& v = s.parts.referral->GetView();
    EXPECT_FLOAT_EQ(v.copied->color().a, 0.0f);
    s.Tap(*v.copy);
    EXPECT_EQ(s.platform.clipboard, "K7M2-Q9XA");
    EXPECT_EQ(v.copied->term(), "referral_copied");
    EXPECT_FLOAT_EQ(v.copied->color().a, 1.0f);
    s.Frame(64 * 3);
    EXPECT_FLOAT_EQ(v.copied->color().a, 0.0f) << "the confirmation goes after a while";
    s.Tap(*v.share);
    s.Frame();
    EXPECT_EQ(s.platform.clipboard,
              "You've been invited to play Numbrawl. You get 0 tokens, if you sign up and enter "
              "code K7M2-Q9XA.");
    EXPECT_EQ(v.copied->term(), "referral_shared");
}

TEST(InfoPanels, TheWalletButtonsOpenTheirPagesFromTheSettings) {
    engine::MemoryPrefs store;
    MenuScreens s(store);
    s.OpenSettled(PanelTypes::HowToWithdrawIOTA);
    const InfoLinks links = InfoLinks::LoadFile(std::string(NUMBRAWL_ASSET_DIR) + "/" +
                                                std::string(InfoLinks::kFileName));
    s.Tap(*s.parts.howToWithdraw->GetView().buttonDownload);
    s.Tap(*s.parts.howToWithdraw->GetView().buttonLearnMore);
    EXPECT_EQ(s.platform.openedUrls,
              (std::vector<std::string>{links.walletStore, links.walletSite}));
    EXPECT_FALSE(links.walletStore.empty());
    using E = IUIAnalytics::InfoEvent;
    auto info = [](E e) { return "info:" + std::to_string(static_cast<int>(e)); };
    const auto& ev = s.analytics.events;
    auto at = std::find(ev.begin(), ev.end(), info(E::HowToWithdrawOpen));
    ASSERT_NE(at, ev.end()) << "the wallet help reports its opening";
    std::vector<std::string> after;
    std::copy_if(at + 1, ev.end(), std::back_inserter(after),
                 [](const std::string& e) { return e.starts_with("info:"); });
    EXPECT_EQ(after, (std::vector<std::string>{info(E::ClickedDownloadWallet),
                                               info(E::ClickedLearnMoreWallet)}));
}

TEST(ReferralText, TheCodeShowsInTwoGroupsAndTheInvitationNamesAll) {
    EXPECT_EQ(PanelReferral::DisplayCode("k7m2q9xa"), "K7M2-Q9XA");
    EXPECT_EQ(PanelReferral::DisplayCode("ab1"), "AB1-");
    EXPECT_EQ(PanelReferral::DisplayCode(""), "");
    EXPECT_EQ(PanelReferral::ShareText("P", "500", "C"),
              "You've been invited to play P. You get 500 tokens, if you sign up and enter code "
              "C.");
}

}  // namespace
}  // namespace kavo::testing
