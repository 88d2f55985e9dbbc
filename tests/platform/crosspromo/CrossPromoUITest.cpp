#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/crosspromo/CrossPromoBanner.h"
#include "platform/crosspromo/CrossPromoInventory.h"
#include "platform/crosspromo/CrossPromoPrefab.h"
#include "platform/crosspromo/CrossPromoUI.h"
#include "platform/crosspromo/WindowMulti.h"
#include "platform/crosspromo/WindowSingle.h"
#include "platform/ui/ButtonOpenPlatform.h"
#include "platform/ui/PanelFront.h"
#include "platform/ui/PlatformUIController.h"
#include "platform/ui/PlatformUIPrefab.h"
#include "platform/ui/widgets/UISettings.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kavo::testing {
namespace {

using engine::Vector2;

ICrossPromoInventory::Item App(int i) {
    ICrossPromoInventory::Item item;
    item.ProductID = 100 + i;
    item.Title = "Game " + std::to_string(i);
    item.Subtitle = "Subtitle " + std::to_string(i);
    item.AndroidUrl = "com.example.game" + std::to_string(i);
    return item;
}

std::vector<ICrossPromoInventory::Item> Apps(int n) {
    std::vector<ICrossPromoInventory::Item> apps;
    for (int i = 1; i <= n; ++i)
        apps.push_back(App(i));
    return apps;
}

// The cross-promotion built on a headless 1080 x 1920 canvas at scale 1 (screen pixels are
// UI units, origin bottom-left), driven through the real event system. The banners sit at
// the bottom: the single one spans y 24..324, the collapsed multi one y 24..354.
class CrossPromoUITest : public ::testing::Test {
  protected:
    static constexpr Vector2 kSingleText{500, 174};     // the single banner, off its button
    static constexpr Vector2 kSingleInstall{878, 174};  // its install button
    static constexpr Vector2 kFirstApp{189, 179};       // the multi window's first app
    static constexpr Vector2 kAbove{540, 1200};         // the underlay, above the banners

    CrossPromoUITest() {
        owner = &fixture.canvasRect->gameObject().AddComponent<engine::Component>();
        inventory.Initialize(*owner);
        CrossPromoLinks links;
        links.openStore = [this](std::string_view id) { opened.emplace_back(id); };
        links.record = [this](std::string_view event, std::string_view product) {
            recorded.push_back(std::string(event) +
                               (product.empty() ? "" : ":" + std::string(product)));
        };
        ui = &CrossPromoUI::Build(fixture.kit, *fixture.canvasRect, inventory,
                                  engine::AnimationCurve::Linear(0, 0, 1, 1), links);
        fixture.Frame();
    }

    void Fill(int n) { inventory.UpdateInventory(Apps(n)); }
    // Opens the next window and lets its banner slide in.
    void OpenNext() {
        ui->Open([this] { ++closedCallbacks; });
        fixture.Frame(40);
    }
    void CloseAndSettle() {
        ui->Close();
        fixture.Frame(40);
    }
    engine::EventSystem& events() { return fixture.ui.Events(); }
    float BannerY(CrossPromoWindow& w) {
        return w.Banner().gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().y;
    }

    // Declared before the scene: the windows need them until they are destroyed.
    engine::SpritePtr icon =
        engine::Sprite::FromPixels("default", std::make_shared<engine::PixelBuffer>(1, 1));
    CrossPromoInventory inventory{nullptr, icon};
    engine::testing::UiFixture fixture;
    engine::Component* owner = nullptr;
    CrossPromoUI* ui = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> recorded;
    int closedCallbacks = 0;
};

TEST_F(CrossPromoUITest, NeverOpensWithoutApps) {
    OpenNext();
    EXPECT_FALSE(ui->IsOpen());
    EXPECT_TRUE(recorded.empty());
}

TEST_F(CrossPromoUITest, WindowsAlternateMultiFirstAndASecondOpenWhileOpenDoesNothing) {
    Fill(3);
    OpenNext();
    EXPECT_TRUE(ui->Multi().IsOpen());
    ui->Open([] {});  // still open: no second window, no second callback taken
    EXPECT_FALSE(ui->Single().IsOpen());
    CloseAndSettle();
    EXPECT_FALSE(ui->IsOpen());
    EXPECT_EQ(closedCallbacks, 1);
    OpenNext();
    EXPECT_TRUE(ui->Single().IsOpen());
    CloseAndSettle();
    OpenNext();
    EXPECT_TRUE(ui->Multi().IsOpen());
    EXPECT_EQ(recorded,
              (std::vector<std::string>{"cp_multi_open", "cp_multi_close", "cp_single_open",
                                        "cp_single_close", "cp_multi_open"}));
}

TEST_F(CrossPromoUITest, SingleWindowMovesOnToTheNextAppAtEachOpening) {
    Fill(3);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        OpenNext();  // multi
        CloseAndSettle();
        OpenNext();  // single
        shown.push_back(ui->Single().GetView().title->text());
        CloseAndSettle();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Game 2", "Game 3", "Game 1", "Game 2"}));
}

TEST_F(CrossPromoUITest, SingleBannerTapAndInstallButtonOpenTheShownAppsStorePage) {
    Fill(2);
    OpenNext();
    CloseAndSettle();
    OpenNext();
    events().Tap(kSingleText);
    events().Tap(kSingleInstall);
    EXPECT_EQ(opened, (std::vector<std::string>{"com.example.game2", "com.example.game2"}));
    EXPECT_EQ(recorded.back(), "cp_single_clicked:102");
    // A touch beside the banner closes the window; the game hears of it once it has gone.
    events().Tap(kAbove);
    fixture.Frame(40);
    EXPECT_FALSE(ui->IsOpen());
    EXPECT_EQ(closedCallbacks, 2);
}

TEST_F(CrossPromoUITest, MultiWindowPutsAppsInRowsOfFour) {
    struct Case {
        int apps;
        size_t rows;
        int inLastRow;
    };
    for (Case c : {Case{1, 1, 1}, Case{4, 1, 4}, Case{5, 2, 1}, Case{9, 3, 1}, Case{2, 1, 2}}) {
        Fill(c.apps);
        const auto& rows = ui->Multi().Rows();
        ASSERT_EQ(rows.size(), c.rows) << c.apps << " apps";
        int active = 0;
        for (const auto& app : rows.back().apps)
            active += app.root->gameObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(active, c.inLastRow) << c.apps << " apps";
    }
}

TEST_F(CrossPromoUITest, MultiWindowAppTapOpensItsStorePageAndExpandsWithTheUnderlayCollapsing) {
    Fill(9);
    OpenNext();
    events().Tap(kFirstApp);
    EXPECT_EQ(opened, (std::vector<std::string>{"com.example.game1"}));
    EXPECT_EQ(recorded.back(), "cp_multi_clicked:101");

    auto& banner = *ui->Multi().GetView().banner;
    const float collapsed = banner.rect().height;
    ui->Multi().Expand(false);
    fixture.Frame(32);
    EXPECT_TRUE(ui->Multi().IsExpanded());
    EXPECT_FLOAT_EQ(banner.rect().height - collapsed, 2 * WindowMulti::Settings{}.rowHeight);
    // Expanded, a touch beside it collapses; collapsed, it closes.
    events().Tap(kAbove);
    fixture.Frame(32);
    EXPECT_FALSE(ui->Multi().IsExpanded());
    EXPECT_FLOAT_EQ(banner.rect().height, collapsed);
    EXPECT_TRUE(ui->IsOpen());
    events().Tap(kAbove);
    fixture.Frame(40);
    EXPECT_FALSE(ui->IsOpen());
}

// Drags on the single banner, pixel by pixel through the event system.
TEST_F(CrossPromoUITest, BannerDragsCloseOrReopenByTheirLastMovement) {
    struct Case {
        const char* name;
        std::vector<float> path;  // pointer heights after the press at 174
        bool open;
    };
    const std::vector<Case> cases = {
        {"flick down", {160, 130, 100}, false},
        {"slow drag let go part of the way", {165, 150, 140, 139}, false},
        {"down, then flicked back up", {160, 120, 100, 130}, true},
        {"tiny drag back to where it was", {150, 174}, true},
    };
    Fill(2);
    for (const Case& c : cases) {
        OpenNext();  // alternate windows: the single one every second time
        if (!ui->Single().IsOpen()) {
            CloseAndSettle();
            OpenNext();
        }
        ASSERT_TRUE(ui->Single().IsOpen()) << c.name;
        const float open = BannerY(ui->Single());
        events().PointerDown(0, {500, 174});
        for (float y : c.path) {
            events().PointerMove(0, {500, y});
            fixture.Frame();
        }
        events().PointerUp(0, {500, c.path.back()});
        fixture.Frame(40);
        EXPECT_EQ(ui->Single().IsOpen(), c.open) << c.name;
        if (c.open) {
            EXPECT_FLOAT_EQ(BannerY(ui->Single()), open) << c.name;
            CloseAndSettle();
        }
        EXPECT_TRUE(opened.empty()) << c.name << ": a drag is not a tap";
    }
}

TEST_F(CrossPromoUITest, CloseWhileSlidingInStillTakesTheBannerAway) {
    Fill(2);
    ui->Open([this] { ++closedCallbacks; });
    fixture.Frame(4);
    ui->Close();
    fixture.Frame(40);
    EXPECT_FALSE(ui->IsOpen());
    EXPECT_EQ(closedCallbacks, 1);
}

// The platform's overlay controller drives the view: after a game it opens, a new game
// closes it, and while the platform's panels show it takes no taps.
TEST_F(CrossPromoUITest, OverlayControllerOpensClosesAndMutesTheBanner) {
    Fill(2);
    auto& controller = fixture.canvasRect->gameObject().AddComponent<PlatformUIController>();
    controller.SetCrossPromo(ui);
    controller.Init();
    controller.ShowAfterGamePlayOverlay([this] { ++closedCallbacks; });
    fixture.Frame(40);
    EXPECT_TRUE(controller.NonGameOverlayUIIsOpen());
    controller.OnPlatformOpen();
    events().Tap(kFirstApp);
    EXPECT_TRUE(opened.empty());
    controller.OnPlatformClosed();
    events().Tap(kFirstApp);
    EXPECT_EQ(opened.size(), 1u);
    controller.CloseNonGameOverlayUI();
    fixture.Frame(40);
    EXPECT_FALSE(controller.NonGameOverlayUIIsOpen());
    EXPECT_EQ(closedCallbacks, 1);
    // A game that ends under the platform's panels gets a banner that waits muted.
    controller.OnPlatformOpen();
    controller.ShowAfterGamePlayOverlay([] {});
    fixture.Frame(40);
    events().Tap(kSingleInstall);
    EXPECT_EQ(opened.size(), 1u);
    controller.OnPlatformClosed();
    events().Tap(kSingleInstall);
    EXPECT_EQ(opened.size(), 2u);
}

// The banner after a game shows with the platform's front overlay over the game: the
// platform button in the top corner still takes the player's tap, and the rest of the screen
// is the underlay that closes the banner.
TEST(CrossPromoStacking, ThePlatformButtonStaysReachableOverTheBannersUnderlay) {
    // Declared before the scene: the banner needs them until it is destroyed.
    engine::Theme theme;
    UISettings settings = UISettings::FromTheme(theme);
    engine::SpritePtr icon =
        engine::Sprite::FromPixels("default", std::make_shared<engine::PixelBuffer>(1, 1));
    CrossPromoInventory inventory{nullptr, icon};
    engine::testing::UiFixture fixture;
    PlatformUIContext c;
    c.ui = &fixture.ui;
    c.theme = &theme;
    c.settings = &settings;
    PlatformUIParts parts = BuildPlatformUI(fixture.engine.GetScene(), nullptr, c);
    inventory.Initialize(*parts.front);
    CrossPromoContext promo;
    promo.ui = &fixture.ui;
    promo.theme = &theme;
    promo.slideCurve = &settings.CurveEaseOut;
    promo.inventory = &inventory;
    CrossPromoUI& banner = BuildCrossPromo(fixture.engine.GetScene(), nullptr, promo);
    fixture.Frame();
    inventory.UpdateInventory(Apps(2));
    banner.Open([] {});
    fixture.Frame(40);
    ASSERT_TRUE(banner.IsOpen());

    ButtonOpenPlatform* button = parts.front->GetView().buttonPlatform;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy());
    auto corners = engine::RectTransform::Of(button->gameObject()).GetWorldCorners();
    const Vector2 centre{(corners[0].x + corners[2].x) * 0.5f,
                         (corners[0].y + corners[2].y) * 0.5f};
    engine::GameObject* hit = fixture.ui.Events().ObjectAt(centre);
    ASSERT_NE(hit, nullptr);
    bool onButton = false;
    for (engine::GameObject* o = hit; o != nullptr && !onButton; o = o->Parent())
        onButton = o == &button->gameObject();
    EXPECT_TRUE(onButton) << "the tap lands on " << hit->Name();
}

}  // namespace
}  // namespace kavo::testing
