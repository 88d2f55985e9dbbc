#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/streaks/Claim.h"
#include "platform/streaks/Streaks.h"
#include "platform/streaks/StreaksSettings.h"
#include "platform/streaks/ViewOverall.h"
#include "platform/streaks/ViewToday.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kavo::testing {
namespace {

using Record = IStreaksInventory::Item;

Record App(int index, int32_t length, bool today, int32_t pending = 0) {
    Record r;
    r.Name = "app-" + std::to_string(index);
    r.Length = length;
    // Played today and claimed: no reward left for today and none pending.
    r.NextRewardAvailable = !today && pending == 0;
    r.HasPendingReward = pending > 0;
    r.PendingRewardAmount = pending;
    r.NextRewards = {20, 30, 40, 50, 60, 70, 80};
    return r;
}

StreaksSettings Settings() {
    StreaksSettings s;
    s.AppColors = {engine::Color(0.5f, 0.5f, 0.5f), engine::Color(1, 0, 0), engine::Color(0, 1, 0),
                   engine::Color(0, 0, 1)};
    s.ColorUnclaimedFill = engine::Color(0.1f, 0.1f, 0.1f);
    s.ColorUnclaimedOutline = engine::Color(0.2f, 0.2f, 0.2f);
    s.ColorEmptyAppIcon = engine::Color(0.3f, 0.3f, 0.3f, 0.5f);
    s.TodayMinGames = 3;
    s.TodayMaxPreviousClaims = 6;
    s.OverallMinGames = 3;
    s.OverallMinDays = 7;
    s.FillSpeed = 1000.0f;
    s.ColorViewButtonDefault = engine::Color(1, 1, 1);
    s.ColorViewButtonDark = engine::Color(0.4f, 0.4f, 0.4f);
    return s;
}

// The streak views built with the UI builder on a headless canvas, over an inventory the
// test fills as the back end's replies would.
class StreakViewsTest : public ::testing::Test {
  protected:
    StreakViewsTest() {
        owner = &fixture.canvasRect->gameObject().AddComponent<engine::Component>();
        inventory.Initialize(*owner);
    }

    // Declared before the scene: the views need them until they are destroyed.
    engine::SpritePtr icon =
        engine::Sprite::FromPixels("default", std::make_shared<engine::PixelBuffer>(1, 1));
    StreaksInventory inventory{nullptr, icon};
    StreaksSettings settings = Settings();
    engine::testing::UiFixture fixture;
    engine::Component* owner = nullptr;
};

TEST_F(StreakViewsTest, TheTodayViewShowsEachAppAndTheHistoryBehindIt) {
    ViewToday& view = ViewToday::Build(fixture.kit, *fixture.canvasRect, inventory, settings, "");
    // No streaks yet: three empty slots, each labelled, no total.
    ASSERT_EQ(view.GetView().made.size(), 3u);
    for (const ViewToday::Column& c : view.GetView().made)
        EXPECT_TRUE(c.app->gameObject().activeSelf());
    EXPECT_FALSE(view.GetView().totalLength->gameObject().activeSelf());

    inventory.UpdateInventory({App(1, 4, false, 40), App(2, 2, true)});
    fixture.Frame();
    const ViewToday::View& v = view.GetView();
    ASSERT_EQ(v.made.size(), 3u);
    // The claimed app comes first, in its colour, with its claimed mark.
    EXPECT_EQ(view.Shown()[0].Name, "app-2");
    EXPECT_TRUE(v.made[0].claimed->activeSelf());
    EXPECT_FALSE(v.made[0].unclaimed->activeSelf());
    EXPECT_EQ(v.made[0].fill->color(), settings.AppColor(2));
    EXPECT_FALSE(v.made[0].app->gameObject().activeSelf());
    // The pending one shows its reward on the unclaimed look.
    EXPECT_EQ(v.made[1].reward->text(), "40");
    EXPECT_EQ(v.made[1].fill->color(), settings.ColorUnclaimedFill);
    EXPECT_TRUE(v.made[2].app->gameObject().activeSelf());
    // Total 3 + 2, under the claimed column; history: app-1 first, then turns up to the limit.
    EXPECT_EQ(v.totalLength->text(), "5");
    EXPECT_TRUE(v.totalLength->gameObject().activeSelf());
    EXPECT_EQ(v.totalLength->gameObject().Parent(), &v.made[0].root->gameObject());
    EXPECT_EQ(v.firstPrevious->color(), settings.AppColor(1));
    EXPECT_EQ(v.madePrevious.size(), 5u);  // app-2 once, app-1 three times more, then app-2

    // Rebuilt from scratch: the earlier columns go.
    std::vector<engine::GameObject*> before;
    for (const auto& c : v.made)
        before.push_back(&c.root->gameObject());
    inventory.UpdateInventory({App(1, 1, false, 10)});
    fixture.Frame();
    EXPECT_EQ(view.GetView().made.size(), 3u);
    EXPECT_EQ(view.GetView().madePrevious.size(), 0u);
    EXPECT_FALSE(view.GetView().totalLength->gameObject().activeSelf());
    for (const auto& c : view.GetView().made)
        EXPECT_EQ(std::find(before.begin(), before.end(), &c.root->gameObject()), before.end());
}

// A view that starts before the REST client initialises the inventory itself, so the
// client's later initialisation does not drop the view's listener.
TEST(StreakViewsStartTest, AViewStartedFirstKeepsHearingTheInventory) {
    StreaksSettings settings = Settings();
    StreaksInventory inventory{nullptr, nullptr};
    engine::testing::UiFixture fixture;
    ViewToday& view = ViewToday::Build(fixture.kit, *fixture.canvasRect, inventory, settings, "");
    auto& client = fixture.canvasRect->gameObject().AddComponent<engine::Component>();
    inventory.Initialize(client);
    inventory.UpdateInventory({App(1, 2, true), App(2, 1, true), App(3, 1, true), App(4, 1, true)});
    EXPECT_EQ(view.Shown().size(), 4u);
}

TEST_F(StreakViewsTest, TheOverallViewGrowsEachFillToItsStreak) {
    ViewOverall& view =
        ViewOverall::Build(fixture.kit, *fixture.canvasRect, inventory, settings, "");
    inventory.UpdateInventory({App(1, 3, true), App(2, 9, true)});
    fixture.Frame();
    EXPECT_EQ(view.GetView().madeDays.size(), 10u);
    ASSERT_EQ(view.GetView().made.size(), 3u);
    const ViewOverall::Column& first = view.GetView().made[0];
    EXPECT_EQ(first.rewards.size(), 4u);
    EXPECT_EQ(first.rewards[0]->text(), "20");
    EXPECT_EQ(first.targetHeightFill, 545.0f);
    // At 1000 units a second the fill is on its way after a quarter second and stops at 545.
    fixture.Frame(16);
    EXPECT_GT(view.DrawnHeight(0), 200.0f);
    EXPECT_LT(view.DrawnHeight(0), 545.0f);
    fixture.Frame(64);
    EXPECT_EQ(view.DrawnHeight(0), 545.0f);
    EXPECT_EQ(view.DrawnHeight(2), 0.0f);
    EXPECT_NEAR(first.fill->fillAmount(), 545.0f / 645.0f, 1e-4f);
}

TEST_F(StreakViewsTest, TheClaimWindowClaimsOnceAndAnimatesTheDay) {
    Claim& claim = Claim::Build(fixture.kit, *fixture.canvasRect, inventory, settings, "app-1");
    std::vector<bool> toggles;
    inventory.ClaimToggledHandler.Subscribe([&](bool open) { toggles.push_back(open); });
    int claims = 0;
    claim.ClaimEventHandler.Subscribe([&] { ++claims; });
    // Nothing to claim: it stays closed.
    claim.Open();
    EXPECT_FALSE(claim.IsOpen());

    Record first = App(1, 1, false, 10);
    inventory.UpdateInventory({App(2, 4, true), first});
    claim.Open();
    ASSERT_TRUE(claim.IsOpen());
    EXPECT_EQ(toggles, (std::vector<bool>{true}));
    const Claim::View& v = claim.GetView();
    EXPECT_EQ(v.days[0]->text(), "1");
    EXPECT_EQ(v.days[1]->text(), "2");
    EXPECT_FALSE(v.dayOutlines[2]->gameObject().activeSelf());
    EXPECT_EQ(v.rewards[0]->text(), "10");
    EXPECT_EQ(v.rewards[1]->text(), "20");
    EXPECT_EQ(claim.FillHeight(), 0.0f);
    EXPECT_FALSE(v.close->gameObject().activeSelf());

    v.claim->onClick().Invoke();
    v.claim->onClick().Invoke();  // the button is gone after the first press
    claim.ClaimReward();
    EXPECT_EQ(claims, 1);
    EXPECT_FALSE(v.claim->gameObject().activeSelf());
    EXPECT_FALSE(v.rewards[0]->gameObject().activeSelf());
    fixture.Frame(48);  // 0.75 s: halfway
    EXPECT_NEAR(claim.FillHeight(), 100.0f, 5.0f);
    EXPECT_FALSE(v.comeBack->gameObject().activeSelf());
    fixture.Frame(50);
    EXPECT_EQ(claim.FillHeight(), 200.0f);
    EXPECT_TRUE(v.comeBack->gameObject().activeSelf());
    EXPECT_TRUE(v.close->gameObject().activeSelf());
    EXPECT_FALSE(v.closeIcon->activeSelf());
    fixture.Frame(100);
    EXPECT_TRUE(v.closeIcon->activeSelf());

    v.close->onClick().Invoke();
    EXPECT_FALSE(claim.IsOpen());
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    // A streak of five: days 4, 5, 6, the fifth ringed, its reward under it.
    inventory.UpdateInventory({App(1, 5, false, 50)});
    EXPECT_EQ(v.days[0]->text(), "4");
    EXPECT_EQ(v.days[2]->text(), "6");
    EXPECT_EQ(v.dayOutlines[1]->color(), settings.AppColor(1));
    EXPECT_EQ(v.rewards[1]->text(), "50");
    EXPECT_EQ(claim.FillHeight(), 200.0f);
}

// A point at the middle of an object, in the fixture's screen pixels.
engine::Vector2 Middle(const engine::GameObject& o) {
    const auto c = o.GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// The panel's view, driven through the event system: shown with a reward waiting, the claim
// offers itself; a quick double tap on its button sends one claim; the switch flips views.
TEST_F(StreakViewsTest, TheStreaksViewOffersTheClaimAndAPlayerDoubleTapClaimsOnce) {
    int claims = 0;
    inventory.UpdateInventory({App(1, 3, false, 30), App(2, 2, true)});
    Streaks& streaks = Streaks::Build(fixture.kit, *fixture.canvasRect, inventory, settings, "",
                                      "app-1", [&] { ++claims; });
    fixture.Frame();
    const Streaks::View& v = streaks.GetView();
    EXPECT_TRUE(v.viewToday->gameObject().activeSelf());
    EXPECT_FALSE(v.viewOverall->gameObject().activeSelf());
    EXPECT_FALSE(v.claim->IsOpen()) << "nothing offered before it is shown";

    streaks.gameObject().SetActive(false);
    streaks.gameObject().SetActive(true);
    fixture.Frame();
    ASSERT_TRUE(v.claim->IsOpen());
    EXPECT_TRUE(v.claimBackground->activeSelf());
    const engine::Vector2 button = Middle(v.claim->GetView().claim->gameObject());
    fixture.ui.Events().Tap(button);
    fixture.Frame();
    fixture.ui.Events().Tap(button);
    fixture.Frame(200);
    EXPECT_EQ(claims, 1);
    fixture.ui.Events().Tap(Middle(v.claim->GetView().close->gameObject()));
    EXPECT_FALSE(v.claim->IsOpen());
    EXPECT_FALSE(v.claimBackground->activeSelf());

    fixture.ui.Events().Tap(Middle(v.toggle->gameObject()));
    EXPECT_FALSE(streaks.IsViewToday());
    EXPECT_TRUE(v.viewOverall->gameObject().activeSelf());
    EXPECT_EQ(v.textOverall->color(), settings.ColorViewButtonDefault);
    EXPECT_EQ(v.textToday->color(), settings.ColorViewButtonDark);
}

// Built before the game names its product, the panel's view asks for it each time it offers
// the claim: another app's waiting day, listed first, is never offered for this product's claim.
TEST_F(StreakViewsTest, TheOfferedClaimIsTheDayOfTheProductTheClaimSends) {
    std::string product;
    inventory.UpdateInventory({App(2, 5, false, 50), App(1, 3, false, 30), App(3, 1, true)});
    Streaks& streaks =
        Streaks::Build(fixture.kit, *fixture.canvasRect, inventory, settings, "", "", [] {});
    streaks.SetProductSource([&] { return product; });
    fixture.Frame();
    const Claim& claim = *streaks.GetView().claim;
    struct Case {
        const char* product;
        bool offered;
        int32_t reward;
    };
    for (const Case& c : {Case{"app-1", true, 30}, Case{"app-2", true, 50}, Case{"app-3", false, 0},
                          Case{"app-9", false, 0}}) {
        product = c.product;
        streaks.gameObject().SetActive(false);
        if (claim.IsOpen())
            streaks.GetView().claim->Close();
        streaks.gameObject().SetActive(true);
        fixture.Frame();
        EXPECT_EQ(claim.IsOpen(), c.offered) << c.product;
        if (c.offered) {
            EXPECT_EQ(claim.ShownItem().Name, c.product);
            EXPECT_EQ(claim.ShownItem().PendingRewardAmount, c.reward) << c.product;
        }
    }
}

}  // namespace
}  // namespace kavo::testing
