// The road of one game, end to end: Numbrawl and the KAVO platform composed as the desktop app
// composes them, against the devserver program. What the devserver credited is read from its
// own database and access log.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "HeadlessNumbrawl.h"
#include "MemberRoadFixture.h"
#include "game/GameManager.h"
#include "platform/account/UserAccountData.h"
#include "platform/auth/AuthenticationManager.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/auth/ISignInPanelManager.h"
#include "platform/economy/PendingCreditStore.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PopUpManager.h"

namespace e2e {
namespace {

constexpr const char* kCredit = "/v1/credit";
constexpr const char* kStreaks = "/v1/user/me/streak";

// The register panel as the sign-up leaves it: open while the player signs up, then the
// accept-terms panel. The desktop app has no sign-in panels yet; the test plays their part.
class SignUpPanels final : public kavo::ISignInPanelManager {
  public:
    bool IsPanelOpen(kavo::PanelTypes panel) const override { return open_.count(panel) > 0; }
    kavo::PanelTypes CurrentPanelType() const override { return current_; }
    void OpenPanel(kavo::PanelTypes panel, kavo::TransitionTypes) override {
        open_.insert(panel);
        current_ = panel;
    }
    void ClosePanel(kavo::PanelTypes panel, kavo::TransitionTypes) override { open_.erase(panel); }

  private:
    std::set<kavo::PanelTypes> open_;
    kavo::PanelTypes current_ = kavo::PanelTypes::None;
};

class GameRoadTest : public MemberRoadFixture {
  protected:
    std::unique_ptr<HeadlessNumbrawl> StartGame(bool member) {
        auto game = std::make_unique<HeadlessNumbrawl>(server_, appData_.Path());
        if (member) {
            const bool started =
                game->RunUntil([&] { return game->StartUpDone() && game->User().UserID() > 0; });
            EXPECT_TRUE(started) << "the member's start-up did not finish";
        } else {
            // The automatic sign-in finds no session; the game goes on as a guest.
            game->RunFor(1.0);
        }
        return game;
    }

    std::vector<kavo::PendingCreditStore::Pending> KeptCredits() {
        auto store = kavo::PendingCreditStore::Open(std::filesystem::path(appData_.Path()) /
                                                    "pending-credits.db");
        EXPECT_TRUE(store.Ok()) << store.Error();
        return store.Ok() ? store.Value().All() : std::vector<kavo::PendingCreditStore::Pending>{};
    }

    // The tokens a game of `score` earns with the game-over ad: the score times the product's
    // factor, rounded up, and one for the ad.
    static int64_t Earned(int score, float factor) {
        return static_cast<int64_t>(std::ceil(static_cast<float>(score) * factor)) + 1;
    }

    // Checks that one game play was credited, exactly once, with its score and its ad.
    void ExpectOneCreditedGame(int64_t before, int score, float factor) {
        const std::vector<std::string> plays = server_.CreditedGamePlays(kMember);
        ASSERT_EQ(plays.size(), 1u);
        const auto credits = server_.CreditsOfGamePlay(plays.front());
        ASSERT_EQ(credits.size(), 2u);
        EXPECT_EQ(credits[0].eventName, "numbrawl_ad_watched");
        EXPECT_EQ(credits[0].amount, 1);
        EXPECT_EQ(credits[1].eventName, "numbrawl_score");
        EXPECT_EQ(credits[1].amount, Earned(score, factor) - 1);
        EXPECT_EQ(server_.CurrentCredit(kMember), before + Earned(score, factor));
        EXPECT_TRUE(KeptCredits().empty()) << "a credit stayed kept after the back end took it";
    }

    // How often each funnel step was written to the game-analytics file.
    std::map<std::string, int> FunnelSteps() const {
        std::map<std::string, int> steps;
        std::ifstream in(std::filesystem::path(appData_.Path()) / "analytics" / "game.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto record = nlohmann::json::parse(line, nullptr, false);
            if (record.is_object() && record.value("kind", "") == "progression")
                ++steps[record.value("name", "")];
        }
        return steps;
    }
};

TEST_F(GameRoadTest, AGuestWatchesTheGameOverAdAndNothingIsCredited) {
    auto game = StartGame(false);
    ASSERT_FALSE(game->User().AccountIsValid());

    ASSERT_TRUE(game->PlayGameTo(7));
    EXPECT_TRUE(game->StartUpDone()) << "a guest's start-up begins 2 s into the game";
    ASSERT_TRUE(game->WatchGameOverAd()) << "the game-over ad did not play";
    game->RunFor(2.0);

    EXPECT_EQ(server_.CountRequests("POST", kCredit, 200), 0);
    EXPECT_TRUE(server_.CreditedGamePlays(kMember).empty());
    EXPECT_TRUE(KeptCredits().empty());
}

TEST_F(GameRoadTest, AMemberEarnsTheScoreAndTheAdInOneRequestAndSeesTheNewBalance) {
    SignInWithTool();
    const int64_t before = server_.CurrentCredit(kMember);
    auto game = StartGame(true);
    const float factor = game->Facade().ScoreEventFactor();
    const int streakReadsBefore = server_.CountRequests("GET", kStreaks, 200);

    ASSERT_TRUE(game->PlayGameTo(12));
    ASSERT_TRUE(game->WatchGameOverAd());
    ASSERT_TRUE(game->RunUntil([&] { return server_.CountRequests("POST", kCredit, 200) == 1; }));
    // The reply's balances reach the account record, and the streaks are read again.
    EXPECT_TRUE(game->RunUntil(
        [&] { return game->User().CurrentTokens() == before + Earned(12, factor); }));
    EXPECT_TRUE(game->RunUntil(
        [&] { return server_.CountRequests("GET", kStreaks, 200) > streakReadsBefore; }));
    game->RunFor(2.0);

    EXPECT_EQ(server_.CountRequests("POST", kCredit, 200), 1) << "more than one credit request";
    ExpectOneCreditedGame(before, 12, factor);
}

TEST_F(GameRoadTest, TheNextGameOverAdIsTheRewardedVideoAndItsGameIsCreditedOnItsOwn) {
    SignInWithTool();
    const int64_t before = server_.CurrentCredit(kMember);
    auto game = StartGame(true);
    const float factor = game->Facade().ScoreEventFactor();

    ASSERT_TRUE(game->PlayGameTo(12));
    ASSERT_TRUE(game->WatchGameOverAd());
    ASSERT_TRUE(game->RunUntil([&] { return server_.CountRequests("POST", kCredit, 200) == 1; }));
    ASSERT_TRUE(game->TryAgain());
    // Interstitials and rewarded videos take turns at game over: this one rewards after 5 s.
    ASSERT_TRUE(game->PlayGameTo(20));
    ASSERT_TRUE(game->WatchGameOverAd());
    ASSERT_TRUE(game->RunUntil([&] { return server_.CountRequests("POST", kCredit, 200) == 2; }));
    game->RunFor(2.0);

    const std::vector<std::string> plays = server_.CreditedGamePlays(kMember);
    ASSERT_EQ(plays.size(), 2u);
    int64_t second = 0;
    for (const auto& credit : server_.CreditsOfGamePlay(plays[1]))
        second += credit.amount;
    EXPECT_EQ(second, Earned(20, factor));
    EXPECT_EQ(server_.CurrentCredit(kMember), before + Earned(12, factor) + Earned(20, factor));
    EXPECT_EQ(server_.CountRequests("POST", kCredit, 200), 2);
}

TEST_F(GameRoadTest, ACreditLostWithTheBackEndArrivesOnceWhenItIsBack) {
    SignInWithTool();
    const int64_t before = server_.CurrentCredit(kMember);
    auto game = StartGame(true);
    const float factor = game->Facade().ScoreEventFactor();

    ASSERT_TRUE(game->PlayGameTo(12));
    ASSERT_TRUE(game->WatchGameOverAd([&] { server_.Kill(); }));
    // The credit got no answer: it is kept on the device.
    ASSERT_TRUE(game->RunUntil([&] { return KeptCredits().size() == 1; }))
        << "the credit that got no answer was not kept";
    game->RunFor(3.0);
    EXPECT_EQ(KeptCredits().size(), 1u);

    ASSERT_TRUE(server_.Start()) << "the devserver did not come back";
    ASSERT_TRUE(
        game->RunUntil([&] { return server_.CountRequests("POST", kCredit, 200) == 1; }, 30.0))
        << "the kept credit was not sent again when the back end came back";
    ASSERT_TRUE(game->RunUntil([&] { return KeptCredits().empty(); }));
    EXPECT_TRUE(game->RunUntil(
        [&] { return game->User().CurrentTokens() == before + Earned(12, factor); }));
    // Later connection checks find nothing more to send.
    game->RunFor(12.0);

    EXPECT_EQ(server_.CountRequests("POST", kCredit, 200), 1);
    EXPECT_EQ(server_.CountRequests("POST", kCredit, 409), 0);
    ExpectOneCreditedGame(before, 12, factor);
}

TEST_F(GameRoadTest, ACreditLostWhenTheGameClosesOfflineArrivesOnceAtTheNextStart) {
    SignInWithTool();
    const int64_t before = server_.CurrentCredit(kMember);
    float factor = 0.0f;
    {
        auto game = StartGame(true);
        factor = game->Facade().ScoreEventFactor();
        ASSERT_TRUE(game->PlayGameTo(12));
        ASSERT_TRUE(game->WatchGameOverAd([&] { server_.Kill(); }));
        ASSERT_TRUE(game->RunUntil([&] { return KeptCredits().size() == 1; }));
    }  // the player closes the game while the back end is away

    ASSERT_TRUE(server_.Start());
    auto game = StartGame(true);
    ASSERT_TRUE(game->RunUntil([&] { return server_.CountRequests("POST", kCredit, 200) == 1; }))
        << "the kept credit was not sent at the next start";
    ASSERT_TRUE(game->RunUntil([&] { return KeptCredits().empty(); }));
    game->RunFor(3.0);

    EXPECT_EQ(server_.CountRequests("POST", kCredit, 200), 1);
    EXPECT_EQ(server_.CountRequests("POST", kCredit, 409), 0) << "the credit was sent twice";
    ExpectOneCreditedGame(before, 12, factor);
}

TEST_F(GameRoadTest, ACreditRefusedForAnExpiredSignInIsSentOnceMoreAfterTheRenewal) {
    constexpr int kLifetimeSeconds = 4;
    ASSERT_EQ(server_.PostJson("/dev/token-lifetime",
                               "{\"seconds\":" + std::to_string(kLifetimeSeconds) + "}"),
              200);
    SignInWithTool();
    const int64_t before = server_.CurrentCredit(kMember);
    auto game = StartGame(true);
    // The game's sign-in token was issued before the start-up ended.
    const auto signedIn = std::chrono::steady_clock::now();
    const float factor = game->Facade().ScoreEventFactor();

    ASSERT_TRUE(game->PlayGameTo(12, [&] {
        // The player thinks long over a question: the sign-in token expires meanwhile.
        std::this_thread::sleep_until(signedIn + std::chrono::seconds(kLifetimeSeconds) +
                                      std::chrono::milliseconds(1500));
    }));
    ASSERT_TRUE(game->WatchGameOverAd());
    ASSERT_TRUE(game->RunUntil([&] { return server_.CountRequests("POST", kCredit, 200) == 1; }))
        << "the credit was not sent again after the renewal";
    game->RunFor(3.0);

    EXPECT_EQ(server_.CountRequests("POST", kCredit, 401), 1);
    EXPECT_EQ(server_.CountRequests("POST", kCredit, 200), 1);
    EXPECT_EQ(server_.CountRequests("POST", kCredit, 409), 0) << "the credit was sent twice";
    ExpectOneCreditedGame(before, 12, factor);
}

// A new player signs up, verifies the address from the mail and earns a first credit: the
// app's own analytics write the sign-up success, which starts the first-time funnel, and
// then each first-time step once.
TEST_F(GameRoadTest, ASignUpStartsTheFirstTimeFunnelAndItsStepsAreWrittenOnce) {
    const std::string email = "newcomer@numbrawl.dev";
    SignUpPanels panels;
    {
        auto game = StartGame(false);
        ASSERT_NE(game->Authentication(), nullptr);
        ASSERT_NE(game->Firebase(), nullptr);
        game->Authentication()->SetSignInPanelManager(&panels);
        panels.OpenPanel(kavo::PanelTypes::Register, kavo::TransitionTypes::Immediate);
        game->Firebase()->createUserAccount(email, "newcomer-pass");
        ASSERT_TRUE(game->RunUntil([&] {
            return panels.IsPanelOpen(kavo::PanelTypes::AcceptTerms);
        })) << "the sign-up did not reach the back end";
        // The platform mails the verification link; the player opens it.
        ASSERT_TRUE(game->RunUntil([&] { return server_.OpenVerificationLink(email); }))
            << "no verification mail";
        game->RunFor(0.5);
        game->Authentication()->SetSignInPanelManager(nullptr);
        const auto steps = FunnelSteps();
        EXPECT_EQ(steps.count("SU_SignUpSuccess"), 1u);
        EXPECT_EQ(steps.count("FT_SignUpSuccess"), 1u);
        EXPECT_EQ(steps.count("FT_Verify"), 0u) << "verified before the address was";
    }

    // The next start signs in with the kept session and gets the verified record.
    const int64_t before = server_.CurrentCredit(email);
    auto game = StartGame(true);
    ASSERT_TRUE(game->User().EmailIsVerified());
    ASSERT_TRUE(game->PlayGameTo(6));
    ASSERT_TRUE(game->WatchGameOverAd());
    ASSERT_TRUE(game->RunUntil([&] { return server_.CurrentCredit(email) > before; }));
    game->RunFor(1.0);

    const auto steps = FunnelSteps();
    for (const char* step : {"SU_SignUpSuccess", "FT_SignUpSuccess", "FT_Verify", "FT_EarnToken"}) {
        auto it = steps.find(step);
        EXPECT_EQ(it == steps.end() ? 0 : it->second, 1) << step;
    }
}

}  // namespace
TEST_F(GameRoadTest, AnOutdatedAppShowsTheUpdatePopUpAndTheGameIsNotToldThePlatformClosed) {
    // The back end asks for a newer version than this installation's 1.0.0.
    std::ifstream in(std::string(NUMBRAWL_ASSET_DIR) + "/devserver/seed.json");
    std::ostringstream text;
    text << in.rdbuf();
    std::string seed = text.str();
    const std::string current = "\"versionAndroid\": \"1.0.0\"";
    ASSERT_NE(seed.find(current), std::string::npos);
    seed.replace(seed.find(current), current.size(), "\"versionAndroid\": \"99.0.0\"");
    const std::string seedPath = serverData_.Path() + "/outdated-seed.json";
    std::ofstream(seedPath) << seed;
    server_.Kill();
    setenv("KAVO_DEVSERVER_SEED", seedPath.c_str(), 1);
    const bool started = server_.Start();
    unsetenv("KAVO_DEVSERVER_SEED");
    ASSERT_TRUE(started);
    SignInWithTool();

    auto game = std::make_unique<HeadlessNumbrawl>(server_, appData_.Path());
    auto* popUps = dynamic_cast<kavo::PopUpManager*>(game->Facade().GetPopUpManager());
    auto* panels = dynamic_cast<kavo::PanelManager*>(game->Facade().GetPanelManager());
    ASSERT_TRUE(popUps != nullptr && panels != nullptr) << "the app did not wire its screens";
    ASSERT_TRUE(game->RunUntil([&] { return popUps->UpgradePopUpOpen(); }))
        << "the update pop-up did not show";
    game->RunFor(1.0);
    EXPECT_TRUE(popUps->UpgradePopUpOpen());
    EXPECT_TRUE(panels->IsPlatformOpen());
    EXPECT_TRUE(panels->OpenPanels().empty());
}

}  // namespace e2e
