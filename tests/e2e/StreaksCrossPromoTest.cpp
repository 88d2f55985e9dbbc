// Play streaks and the maker's other games, end to end: the icons the image cache downloads
// from the devserver, and a streak claim through the tokens manager, with the back end killed
// and started again. What the devserver served and credited is read from its access log and
// its database.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessNumbrawl.h"
#include "MemberRoadFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/account/UserAccountData.h"
#include "platform/ads/HouseAdSdk.h"
#include "platform/crosspromo/CrossPromoInventory.h"
#include "platform/crosspromo/CrossPromoUI.h"
#include "platform/crosspromo/WindowMulti.h"
#include "platform/economy/PendingCreditStore.h"
#include "platform/economy/TokensManager.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/imagecache/ImageDatabase.h"
#include "platform/streaks/Claim.h"
#include "platform/streaks/Streaks.h"
#include "platform/streaks/StreaksInventory.h"
#include "platform/streaks/ViewToday.h"
#include "platform/ui/PanelAcceptTerms.h"
#include "platform/ui/PanelFront.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/balance/PanelStreaks.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCredit = "/v1/credit";
constexpr const char* kClaim = "/v1/user/me/streak/claim";
constexpr const char* kProduct = "numbrawl-1";
// The seed's other games, as the cross-promotion lists them.
const std::vector<std::string> kOtherIcons = {"tilestack-2", "wordhop-3"};

class StreaksCrossPromoTest : public MemberRoadFixture {
  protected:
    std::unique_ptr<HeadlessNumbrawl> StartMember() {
        auto game = std::make_unique<HeadlessNumbrawl>(server_, appData_.Path());
        EXPECT_TRUE(game->RunUntil([&] {
            return game->StartUpDone() && game->User().UserID() > 0;
        })) << "the member's start-up did not finish";
        return game;
    }

    // Every other game of the cross-promotion shows its own icon.
    static bool OtherIconsShown(HeadlessNumbrawl& game) {
        const auto& items = game.CrossPromo().GetItems();
        if (items.size() != kOtherIcons.size())
            return false;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].Sprite == nullptr || items[i].Sprite->Name() != kOtherIcons[i])
                return false;
        return true;
    }

    int IconRequests(const std::string& icon) const {
        return server_.CountRequests("GET", "/static/icons/" + icon + ".jpg", 200);
    }

    // Every file of the installation's data folder, relative to it.
    std::set<std::string> AppFiles() const {
        std::set<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(appData_.Path()))
            if (entry.is_regular_file())
                out.insert(fs::relative(entry.path(), appData_.Path()).generic_string());
        return out;
    }

    std::vector<kavo::PendingCreditStore::PendingClaim> KeptClaims(int32_t userId) {
        auto store =
            kavo::PendingCreditStore::Open(fs::path(appData_.Path()) / "pending-credits.db");
        EXPECT_TRUE(store.Ok()) << store.Error();
        return store.Ok() ? store.Value().ClaimsForUser(userId)
                          : std::vector<kavo::PendingCreditStore::PendingClaim>{};
    }

    // Plays one game with its ad, so that today becomes a play day with a reward to claim,
    // and waits for the streaks that show it. Returns the reward.
    int32_t EarnAStreakDay(HeadlessNumbrawl& game) {
        EXPECT_TRUE(game.PlayGameTo(6));
        EXPECT_TRUE(game.WatchGameOverAd());
        EXPECT_TRUE(game.RunUntil([&] { return game.Streaks().HasPendingAward(kProduct); }))
            << "the streaks never showed a reward to claim";
        return game.Streaks().GetPendingAward(kProduct);
    }

    template <typename T>
    static T& Find(HeadlessNumbrawl& game) {
        T* found = game.Scene().FindObjectOfType<T>(true);
        if (found == nullptr)
            throw std::runtime_error("the platform's screens have no such panel");
        return *found;
    }
    static bool Shown(HeadlessNumbrawl& game, const kavo::Panel& panel) {
        return game.RunUntil([&] { return panel.IsOpen() && !panel.IsTransitioning(); });
    }

    // Lets the game's credits settle and returns the balance the devserver then holds.
    int64_t SettledBalance(HeadlessNumbrawl& game) {
        EXPECT_TRUE(
            game.RunUntil([&] { return server_.CountRequests("POST", kCredit, 200) == 1; }));
        game.RunFor(0.5);
        const int64_t balance = server_.CurrentCredit(kMember);
        EXPECT_TRUE(game.RunUntil([&] { return game.User().CurrentTokens() == balance; }));
        return balance;
    }

    const kavo::StreaksInventory::Item* OwnStreak(HeadlessNumbrawl& game) {
        for (const auto& item : game.Streaks().GetItems())
            if (item.Name == kProduct)
                return &item;
        return nullptr;
    }
};

TEST_F(StreaksCrossPromoTest, IconsAreDownloadedOnceOverTwoStartsAndShownInTheHouseAds) {
    SignInWithTool();
    {
        auto game = StartMember();
        ASSERT_TRUE(game->RunUntil([&] { return OtherIconsShown(*game); }))
            << "the other games' icons were not downloaded";
        for (const std::string& icon : kOtherIcons) {
            EXPECT_EQ(IconRequests(icon), 1) << icon;
            EXPECT_TRUE(AppFiles().count("Images/" + icon + ".jpg")) << icon;
        }
        // The house ads advertise the other games, with their icons.
        ASSERT_NE(game->Ads(), nullptr);
        EXPECT_EQ(game->Ads()->NextAd().title, "Tile Stack");
        ASSERT_NE(game->Ads()->NextAd().icon, nullptr);
        EXPECT_EQ(game->Ads()->NextAd().icon->Name(), "tilestack-2");
        ASSERT_TRUE(game->PlayGameTo(3));
        ASSERT_TRUE(game->WatchGameOverAd([&] {
            ASSERT_NE(game->Ads()->IconImage(), nullptr);
            EXPECT_EQ(game->Ads()->IconImage()->sprite()->Name(), "tilestack-2");
        }));
    }
    // The second start loads them from the data folder and asks the devserver for none.
    auto game = StartMember();
    EXPECT_TRUE(OtherIconsShown(*game)) << "the second start did not show the kept icons";
    game->RunFor(2.0);
    for (const std::string& icon : kOtherIcons)
        EXPECT_EQ(IconRequests(icon), 1) << icon;
}

// After a member's game the banner slides up with the seed's other games, each with the icon
// the devserver serves; the player's touch beside it takes it away and the next game starts.
TEST_F(StreaksCrossPromoTest, AfterAMembersGameTheBannerShowsTheOtherGamesWithTheirIcons) {
    SignInWithTool();
    auto game = StartMember();
    ASSERT_TRUE(game->RunUntil([&] { return OtherIconsShown(*game); }));
    kavo::CrossPromoUI* promo = nullptr;
    for (engine::GameObject* root : game->Facade().gameObject().scene().Roots())
        if (promo == nullptr)
            promo = root->GetComponentInChildren<kavo::CrossPromoUI>(true);
    ASSERT_NE(promo, nullptr) << "the desktop build has no after-game banner";
    EXPECT_FALSE(promo->IsOpen());

    ASSERT_TRUE(game->PlayGameTo(6));
    game->WatchGameOverAd();
    ASSERT_TRUE(game->RunUntil([&] { return promo->IsOpen(); })) << "no banner after the game";
    game->RunFor(1.0);  // slid all the way in
    ASSERT_TRUE(promo->Multi().IsOpen()) << "the first banner after start lists every game";
    const auto& apps = promo->Multi().Rows().at(0).apps;
    for (size_t i = 0; i < kOtherIcons.size(); ++i) {
        ASSERT_TRUE(apps[i].root->gameObject().activeSelf()) << i;
        ASSERT_NE(apps[i].image->sprite(), nullptr) << i;
        EXPECT_EQ(apps[i].image->sprite()->Name(), kOtherIcons[i]);
    }
    EXPECT_FALSE(apps[kOtherIcons.size()].root->gameObject().activeSelf());

    // A touch beside the banner takes it away; then the game's own button starts the next game.
    EXPECT_TRUE(game->TryAgain());
    EXPECT_FALSE(promo->IsOpen());
}

TEST_F(StreaksCrossPromoTest, AMemberClaimsAStreakDayAndTheBalanceGrowsByItsRewardOnce) {
    SignInWithTool();
    auto game = StartMember();
    const int32_t reward = EarnAStreakDay(*game);
    ASSERT_GT(reward, 0);
    ASSERT_TRUE(game->RunUntil([&] { return server_.CountRequests("POST", kCredit, 200) == 1; }));
    game->RunFor(0.5);
    const int64_t before = server_.CurrentCredit(kMember);
    ASSERT_TRUE(game->RunUntil([&] { return game->User().CurrentTokens() == before; }));

    ASSERT_NE(game->Tokens(), nullptr);
    game->Tokens()->ClaimStreakTokens();
    game->Tokens()->ClaimStreakTokens();  // a second press while the first is on its way
    ASSERT_TRUE(game->RunUntil([&] { return server_.CountRequests("POST", kClaim, 200) == 1; }));
    EXPECT_TRUE(game->RunUntil([&] { return game->User().CurrentTokens() == before + reward; }));
    // The streaks are read again and show the day as claimed.
    EXPECT_TRUE(game->RunUntil([&] {
        const auto* own = OwnStreak(*game);
        return own != nullptr && own->IsClaimed && !own->HasPendingReward;
    }));
    game->RunFor(2.0);
    EXPECT_EQ(server_.CountRequests("POST", kClaim, 200), 1);
    EXPECT_EQ(server_.CurrentCredit(kMember), before + reward);
    EXPECT_TRUE(KeptClaims(game->User().UserID()).empty());
}

// The player's whole road: the platform button, the balance panel's streaks button, the claim
// in the streaks view and the claim window's close button, all by taps.
TEST_F(StreaksCrossPromoTest, AMemberClaimsTheDayByTapsInTheStreaksPanelAndItIsCreditedOnce) {
    SignInWithTool();
    auto game = StartMember();
    const int32_t reward = EarnAStreakDay(*game);
    ASSERT_GT(reward, 0);
    const int64_t before = SettledBalance(*game);

    auto& front = Find<kavo::PanelFront>(*game);
    auto& panels = Find<kavo::PanelManager>(*game);
    ASSERT_TRUE(game->RunUntil([&] {
        if (front.gameObject().activeInHierarchy())
            game->Tap(*front.GetView().platform);
        game->RunFor(0.25);
        return panels.IsPlatformOpen();
    })) << "the platform button did not open the platform";
    // Signed in on this device by the tool, the member accepts the terms here first.
    auto& terms = Find<kavo::PanelAcceptTerms>(*game);
    ASSERT_TRUE(Shown(*game, terms));
    game->Tap(*terms.GetView().confirm);
    auto& balance = Find<kavo::PanelBalance>(*game);
    ASSERT_TRUE(Shown(*game, balance)) << "the platform did not go on to the balance";
    game->Tap(*balance.GetView().streaks);
    auto& panel = Find<kavo::PanelStreaks>(*game);
    ASSERT_TRUE(Shown(*game, panel)) << "the streaks button did not open the streaks";
    auto* streaks = panel.gameObject().GetComponentInChildren<kavo::Streaks>(true);
    ASSERT_NE(streaks, nullptr) << "the streaks panel hosts no streaks view";
    kavo::Claim& claim = *streaks->GetView().claim;
    ASSERT_TRUE(game->RunUntil([&] { return claim.IsOpen(); })) << "the claim was not offered";
    EXPECT_EQ(claim.ShownItem().PendingRewardAmount, reward);

    game->Tap(*claim.GetView().claim);
    game->Tap(*claim.GetView().claim);  // an eager second tap
    ASSERT_TRUE(game->RunUntil([&] { return claim.GetView().closeIcon->activeInHierarchy(); }))
        << "the claim window never offered its close button";
    game->Tap(*claim.GetView().close);
    ASSERT_TRUE(game->RunUntil([&] { return !claim.IsOpen(); })) << "the claim window stayed";

    ASSERT_TRUE(game->RunUntil([&] { return server_.CountRequests("POST", kClaim, 200) == 1; }));
    EXPECT_TRUE(game->RunUntil([&] { return game->User().CurrentTokens() == before + reward; }));
    // The view, read again from the back end, shows the day as claimed.
    const kavo::ViewToday& today = *streaks->GetView().viewToday;
    EXPECT_TRUE(game->RunUntil([&] {
        const auto& shown = today.Shown();
        for (size_t i = 0; i < shown.size() && i < today.GetView().made.size(); ++i)
            if (shown[i].Name == kProduct)
                return shown[i].IsClaimed && today.GetView().made[i].claimed->activeSelf() &&
                       !today.GetView().made[i].unclaimed->activeSelf();
        return false;
    })) << "the today view does not show the day as claimed";
    EXPECT_TRUE(streaks->gameObject().activeInHierarchy());
    game->RunFor(2.0);
    EXPECT_EQ(server_.CountRequests("POST", kClaim, 200), 1);
    EXPECT_EQ(server_.CurrentCredit(kMember), before + reward);
    EXPECT_TRUE(KeptClaims(game->User().UserID()).empty());
}

TEST_F(StreaksCrossPromoTest, AClaimLostWithTheBackEndArrivesOnceWhenItIsBack) {
    SignInWithTool();
    auto game = StartMember();
    const int32_t reward = EarnAStreakDay(*game);
    ASSERT_TRUE(game->RunUntil([&] { return server_.CountRequests("POST", kCredit, 200) == 1; }));
    game->RunFor(0.5);
    const int64_t before = server_.CurrentCredit(kMember);
    const int32_t userId = game->User().UserID();

    server_.Kill();
    game->Tokens()->ClaimStreakTokens();
    ASSERT_TRUE(game->RunUntil([&] { return KeptClaims(userId).size() == 1; }))
        << "the claim that got no answer was not kept";
    game->RunFor(2.0);

    ASSERT_TRUE(server_.Start()) << "the devserver did not come back";
    ASSERT_TRUE(
        game->RunUntil([&] { return server_.CountRequests("POST", kClaim, 200) == 1; }, 30.0))
        << "the kept claim was not sent again when the back end came back";
    ASSERT_TRUE(game->RunUntil([&] { return KeptClaims(userId).empty(); }));
    EXPECT_TRUE(game->RunUntil([&] { return game->User().CurrentTokens() == before + reward; }));
    // Later connection checks find nothing more to send; a press now has nothing to claim.
    game->Tokens()->ClaimStreakTokens();
    game->RunFor(12.0);
    EXPECT_EQ(server_.CountRequests("POST", kClaim, 200), 1);
    EXPECT_EQ(server_.CurrentCredit(kMember), before + reward);
}

// Icons from elsewhere: one whose name could leave the image folder is never fetched, and a
// 5 MB reply that is no picture is dropped. Both keep the default icon, and no file of theirs
// is written anywhere.
TEST_F(StreaksCrossPromoTest, AnIconOutsideTheNamingRulesOrA5MBNonImageKeepsTheDefaultIcon) {
    httplib::Server icons;
    std::atomic<int> hits{0};
    icons.Get(R"(/icons/(.*))", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content(std::string(5 * 1024 * 1024, 'A'), "image/jpeg");
    });
    const int port = icons.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { icons.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/icons/";

    SignInWithTool();
    auto game = StartMember();
    ASSERT_TRUE(game->RunUntil([&] { return OtherIconsShown(*game); }));
    const std::set<std::string> filesBefore = AppFiles();
    kavo::ICrossPromoInventory::Item junk{7, "Junk", "", base + "junk.jpg", "", "com.x.junk"};
    kavo::ICrossPromoInventory::Item escape{
        8, "Escape", "", base + "..%2F..%2F..%2Fescape.jpg", "", "com.x.escape"};
    kavo::ICrossPromoInventory::Item dots{9, "Dots", "", base + "..", "", "com.x.dots"};
    game->CrossPromo().UpdateInventory({junk, escape, dots});
    const bool fetched = game->RunUntil([&] { return hits.load() == 1; });
    game->RunFor(2.0);
    icons.stop();
    serving.join();

    EXPECT_TRUE(fetched) << "the 5 MB reply was never asked for";
    EXPECT_EQ(hits.load(), 1) << "only the 5 MB reply may be fetched, once";
    const auto& items = game->CrossPromo().GetItems();
    ASSERT_EQ(items.size(), 3u);
    const engine::SpritePtr defaultIcon = items[0].Sprite;
    ASSERT_NE(defaultIcon, nullptr);
    for (const auto& item : items) {
        EXPECT_EQ(item.Sprite, defaultIcon) << item.Title;
        EXPECT_EQ(game->CrossPromo().ExtractFileNameFromURL(item.IconUrl) == "junk",
                  item.Title == "Junk");
    }
    EXPECT_FALSE(fs::exists(fs::path(appData_.Path()) / "Images" / "junk.jpg"));
    EXPECT_EQ(AppFiles(), filesBefore);
    EXPECT_FALSE(fs::exists(fs::path(appData_.Path()).parent_path() / "escape.jpg"));
}

// The back end killed while it holds a claim, then started again on the same database: the
// claim, sent again under its ID, is credited once whether or not the first one had been
// committed.
struct MidClaimKill {
    const char* stage;  // where the devserver holds the claim
    int resendStatus;   // what the claim sent again is answered
};

class StreaksMidClaimKillTest : public StreaksCrossPromoTest,
                                public ::testing::WithParamInterface<MidClaimKill> {
  protected:
    bool ClaimHeld() const {
        for (const std::string& line : server_.AccessLog())
            if (line.find("streak claim held") != std::string::npos)
                return true;
        return false;
    }
};

TEST_P(StreaksMidClaimKillTest, TheClaimArrivesOnceAfterTheBackEndDiesHoldingIt) {
    SignInWithTool();
    auto game = StartMember();
    const int32_t reward = EarnAStreakDay(*game);
    ASSERT_GT(reward, 0);
    const int64_t before = SettledBalance(*game);
    const int32_t userId = game->User().UserID();

    ASSERT_EQ(server_.PostJson("/dev/streak/hold-next-claim",
                               std::string(R"({"stage":")") + GetParam().stage + R"("})"),
              200);
    game->Tokens()->ClaimStreakTokens();
    ASSERT_TRUE(game->RunUntil([&] { return ClaimHeld(); })) << "the claim never arrived";
    const auto kept = KeptClaims(userId);
    ASSERT_EQ(kept.size(), 1u) << "the claim on its way was not kept";
    server_.Kill();
    game->RunFor(2.0);
    ASSERT_EQ(KeptClaims(userId).size(), 1u) << "a claim without an answer was dropped";

    ASSERT_TRUE(server_.Start()) << "the devserver did not come back";
    ASSERT_TRUE(game->RunUntil(
        [&] { return server_.CountRequests("POST", kClaim, GetParam().resendStatus) == 1; }, 30.0))
        << "the kept claim was not sent again when the back end came back";
    ASSERT_TRUE(game->RunUntil([&] { return KeptClaims(userId).empty(); }))
        << "the answered claim was still kept";
    EXPECT_TRUE(game->RunUntil([&] { return game->User().CurrentTokens() == before + reward; }))
        << "the shown balance missed the claimed reward";
    EXPECT_TRUE(game->RunUntil([&] {
        const auto* own = OwnStreak(*game);
        return own != nullptr && own->IsClaimed && !own->HasPendingReward;
    })) << "the streaks do not show the day as claimed";
    game->RunFor(5.0);
    EXPECT_EQ(server_.CurrentCredit(kMember), before + reward);
    EXPECT_EQ(server_.StreakClaimIds(kMember), std::vector<std::string>{kept[0].claimId})
        << "the claim was credited under another ID, or more than once";
    EXPECT_EQ(
        server_.CountRequests("POST", kClaim, 200) + server_.CountRequests("POST", kClaim, 409), 1);
}

INSTANTIATE_TEST_SUITE_P(BothSidesOfTheCommit, StreaksMidClaimKillTest,
                         ::testing::Values(MidClaimKill{"before_commit", 200},
                                           MidClaimKill{"after_commit", 409}),
                         [](const ::testing::TestParamInfo<MidClaimKill>& param) {
                             return std::string(param.param.resendStatus == 200 ? "BeforeCommit"
                                                                                : "AfterCommit");
                         });

}  // namespace
}  // namespace e2e
