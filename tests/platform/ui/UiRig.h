#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/services/MemoryPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/ui/IPanelFront.h"
#include "platform/ui/IUIAnalytics.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelBackground.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PopUpOneButton.h"
#include "platform/ui/PopUpTwoButton.h"
#include "platform/ui/PopUpUpdateApp.h"
#include "platform/ui/widgets/UISettings.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kavo::testing {

// Every report, as "panel:7", "open:no_internet", "close:no_internet".
class RecordingAnalytics final : public IUIAnalytics {
  public:
    // Panel and pop-up reports share one list, so a test can check their order relative to each
    // other as well as their content.
    void RecordOpenPanel(PanelTypes t) override {
        events.push_back("panel:" + std::to_string(static_cast<int>(t)));
    }
    void RecordOpenPopUp(std::string_view n) override {
        events.push_back("open:" + std::string(n));
    }
    void RecordClosedPopUp(std::string_view n) override {
        events.push_back("close:" + std::string(n));
    }
    void RecordInfoEvent(InfoEvent e) override {
        events.push_back("info:" + std::to_string(static_cast<int>(e)));
    }
    std::vector<std::string> events;
};

// A panel of any type with one button in its middle, bound through the blocking rule.
class TestPanel final : public Panel {
  public:
    explicit TestPanel(PanelTypes type) : type_(type) {}
    PanelTypes PanelType() const override { return type_; }
    engine::Button* button = nullptr;
    int taps = 0;

  private:
    PanelTypes type_;
};

// Counts UpdateNumbers and ignores the pause button and colour calls. It keeps only a reference,
// so the front object must outlive it.
class FakeFront final : public IPanelFront {
  public:
    explicit FakeFront(engine::GameObject& object) : object_(object) {}
    engine::GameObject& FrontObject() override { return object_; }
    void UpdateNumbers() override { ++numberUpdates; }
    void ShowPauseButton() override {}
    void HidePauseButton() override {}
    void SetPlatformButtonColor(engine::Color) override {}
    int numberUpdates = 0;

  private:
    engine::GameObject& object_;
};

// A 1080 x 1920 canvas at scale 1 with a panel manager, a pop-up manager with the one-,
// two-button and update pop-ups, and panels of the types asked for. The panels' buttons sit
// at the screen's centre; the pop-ups' buttons lower down, so a tap can reach a panel while
// a pop-up is shown and only the blocking rule keeps it out.
class UiRig : public engine::testing::UiFixture {
  public:
    // Screen positions with y counted up from the bottom. The pop-up buttons follow from the
    // offsets in the constructor: the pop-up's centre is (540, 960 - 660) = (540, 300), and its
    // buttons sit 200 units to either side, at x 340 and 740.
    static constexpr engine::Vector2 kPanelButton{540, 960};
    static constexpr engine::Vector2 kPopUpButton1{340, 300};
    static constexpr engine::Vector2 kPopUpButton2{740, 300};

    explicit UiRig(std::vector<PanelTypes> types = {PanelTypes::Balance, PanelTypes::MainMenu}) {
        settings = UISettings::FromTheme(theme);
        settings.PanelDurationOpen = 0.25f;  // 16 frames of 1/64 s
        settings.DurationFadeElement = 0.125f;
        // A straight line makes a sliding panel's position proportional to time, so expected
        // values midway can be worked out by hand.
        settings.CurveEaseOut = engine::AnimationCurve::Linear(0, 0, 1, 1);
        ui.SetTermSource(&terms);

        auto& frontRt = Box("Front", nullptr, {100, 100}, {-400, 800});
        // FakeFront needs its object at construction, and that object exists only from here on;
        // hence the optional.
        front.emplace(frontRt.gameObject());

        auto& bgRt = FullScreen("PanelBackground");
        background = &bgRt.gameObject().AddComponent<PanelBackground>();
        // The manager gets the background as well as the panels, while the panels member lists
        // only the TestPanels, in the order of types.
        std::vector<Panel*> all{background};
        for (PanelTypes t : types) {
            auto& rt = FullScreen("Panel" + std::to_string(static_cast<int>(t)));
            auto& panel = rt.gameObject().AddComponent<TestPanel>(t);
            // Centred, 400 x 200: it covers x 340 to 740 and y 860 to 1060, clear of the pop-ups,
            // which reach only from y 150 to 450.
            panel.button =
                &Box("Button", &rt, {400, 200}).gameObject().AddComponent<engine::Button>();
            // The lambda outlives this loop pass, so it captures a pointer by value and not the
            // local reference.
            TestPanel* p = &panel;
            panel.Bind(*panel.button, [p] { ++p->taps; });
            panels.push_back(p);
            all.push_back(p);
        }

        // All three pop-ups take the same place and size, so kPopUpButton1 hits the first button
        // of whichever is shown.
        auto& oneRt = Box("PopUpOneButton", nullptr, {800, 300}, {0, -660});
        oneButton = &oneRt.gameObject().AddComponent<PopUpOneButton>();
        oneButton->SetView({&Label("Message", oneRt), &Label("Label", oneRt),
                            &Box("Ok", &oneRt, {200, 100}, {-200, 0})
                                 .gameObject()
                                 .AddComponent<engine::Button>()});
        auto& twoRt = Box("PopUpTwoButton", nullptr, {800, 300}, {0, -660});
        twoButton = &twoRt.gameObject().AddComponent<PopUpTwoButton>();
        twoButton->SetView(
            {&Label("Message", twoRt), &Label("OkLabel", twoRt),
             &Box("Ok", &twoRt, {200, 100}, {-200, 0}).gameObject().AddComponent<engine::Button>(),
             &Label("CloseLabel", twoRt),
             &Box("Close", &twoRt, {200, 100}, {200, 0})
                  .gameObject()
                  .AddComponent<engine::Button>()});
        auto& updRt = Box("PopUpUpdateApp", nullptr, {800, 300}, {0, -660});
        updateApp = &updRt.gameObject().AddComponent<PopUpUpdateApp>();
        updateApp->SetView({nullptr, &Label("Message", updRt), &Label("Label", updRt),
                            &Box("Update", &updRt, {200, 100}, {-200, 0})
                                 .gameObject()
                                 .AddComponent<engine::Button>()});
        // Pop-ups start hidden; left active, all three would lie over one another at the bottom of
        // the screen.
        for (engine::GameObject* o :
             {&oneRt.gameObject(), &twoRt.gameObject(), &updRt.gameObject()})
            o->SetActive(false);

        // Both managers are created before either is wired, because each needs a pointer to the
        // other.
        auto& managers = engine::RectTransform::Create(engine.GetScene(), "Managers").gameObject();
        panelManager = &managers.AddComponent<PanelManager>();
        popUpManager = &managers.AddComponent<PopUpManager>();
        panelManager->SetPanels(all);
        panelManager->SetSettings(&settings);
        panelManager->SetPopUpManager(popUpManager);
        panelManager->SetAnalytics(&analytics);
        panelManager->SetFront(&*front);
        panelManager->SetPlatformCallbacks([this] { told.push_back("opened"); },
                                           [this] { told.push_back("closed"); });
        popUpManager->SetPopUps({oneButton, twoButton, updateApp});
        popUpManager->SetPanelManager(panelManager);
        popUpManager->SetAnalytics(&analytics);
    }

    // The term source is a member of this class and is destroyed before the base's ui, so the
    // pointer to it is taken back first.
    ~UiRig() { ui.SetTermSource(nullptr); }

    // Starts the managers (as the first frame would) with or without account data.
    void Start(UserAccountData* userData = nullptr) {
        // Account data goes in before either manager starts; null stands for a start without an
        // account.
        panelManager->SetUserData(userData);
        popUpManager->StartManager();
        panelManager->StartManager();
        Frame();
    }

    // Valid only for types given to the constructor: those slots hold TestPanels, and the cast
    // itself checks nothing.
    TestPanel& PanelOf(PanelTypes t) { return *static_cast<TestPanel*>(panelManager->Slot(t)); }
    void Tap(engine::Vector2 at) { ui.Events().Tap(at); }
    // Taps a panel's button where it is now (it moves while the panel slides).
    void TapButton(const TestPanel& p) {
        // Corners 0 and 2 are diagonal, so their mean is the centre. At rest (340, 860) and (740,
        // 1060) give (540, 960), which is kPanelButton.
        auto c = engine::RectTransform::Of(p.button->gameObject()).GetWorldCorners();
        Tap({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
    }
    float X(const Panel& p) const { return p.PanelRect()->localPosition().x; }

    engine::RectTransform& FullScreen(const std::string& name) {
        auto& rt = engine::RectTransform::Create(engine.GetScene(), name, canvasRect);
        // Anchors in the canvas's corners with no extra size make the rectangle exactly as large
        // as the canvas.
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({0, 0});
        return rt;
    }
    engine::Text& Label(const std::string& name, engine::RectTransform& parent) {
        auto& rt = engine::RectTransform::Create(engine.GetScene(), name, &parent);
        auto& text = rt.gameObject().AddComponent<engine::Text>();
        // A label must not catch the tap meant for the button beneath it.
        text.SetRaycastTarget(false);
        return text;
    }

    engine::Theme theme;
    UISettings settings;
    engine::testing::MemoryTerms terms;
    RecordingAnalytics analytics;
    std::optional<FakeFront> front;
    PanelBackground* background = nullptr;
    std::vector<TestPanel*> panels;
    PopUpOneButton* oneButton = nullptr;
    PopUpTwoButton* twoButton = nullptr;
    PopUpUpdateApp* updateApp = nullptr;
    PanelManager* panelManager = nullptr;
    PopUpManager* popUpManager = nullptr;
    // "opened" and "closed", in the order the panel manager called back.
    std::vector<std::string> told;
};

// Account data over an in-memory store.
struct Account {
    // The declaration order matters: prefs is built from store and keys, and user from prefs, so
    // each member must come after those it uses.
    engine::MemoryPrefs store;
    engine::StorageKeys keys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};
    ProtectedPreferences prefs{store, keys};
    UserAccountData user{prefs};
};

}  // namespace kavo::testing
