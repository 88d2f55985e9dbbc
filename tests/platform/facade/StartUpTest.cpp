/*
 * Follows the platform from loading to the end of its start-up, then through resumes and direct
 * replies to the system manager. A member's sequence is product information, system status, event
 * data, ad SDK and cross-promotion, each step waiting for the one before; a guest gets the last
 * two after more than two seconds of play. Replies come from the test one at a time or from a
 * responder, and CheckSDKAndDataInitComplete ends the two steps that wait for a fake. The sequence
 * moves on during frames, so a Step has to follow each change before its effect is checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "PlatformRig.h"
#include "platform/rest/AddTokenFailedData.h"
#include "platform/rest/ProductInfo.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/WebRequestDataResponseHandler.h"

namespace kavo::testing {
namespace {

using ::testing::ElementsAre;

// The start-up marks of the log and the requests sent, in one order.
class StartUpTest : public ::testing::Test {
  protected:
    // The ad SDK and the token events answer the facade at once unless a test holds them.
    StartUpTest() {
        // Both callbacks look up rig.facade when they run, since it is still null here and is set
        // only by Load.
        rig.tokenEvents.onCheck = [this] { rig.facade->CheckSDKAndDataInitComplete(); };
        rig.ads.onInitialize = [this] { rig.facade->CheckSDKAndDataInitComplete(); };
    }

    // Answers every request at once: product information, status and an empty promotion.
    void AnswerEverything(std::string productInfo = ProductInfoBody()) {
        // The responder outlives this call, so it holds its own copy of productInfo.
        rig.transport.SetResponder(
            [productInfo](const engine::HttpRequest& r) -> std::optional<engine::HttpResult> {
                // Must be tested before "/product/", which is also part of the promotion's URL and
                // would answer it with product information.
                if (r.url.find("/product/cross-promo/") != std::string::npos)
                    return engine::HttpResult::FromResponse(200, {}, "[]");
                if (r.url.find("/product/") != std::string::npos)
                    return engine::HttpResult::FromResponse(200, {}, productInfo);
                if (r.url.find("/system") != std::string::npos)
                    return engine::HttpResult::FromResponse(200, {}, std::string(kEarningOnBody));
                // Reached by the user requests that a member's resume sends.
                return engine::HttpResult::FromResponse(200, {}, "{}");
            });
    }

    PlatformRig rig;
};

TEST_F(StartUpTest, AMembersStartUpRunsEachStepAfterThePreviousReply) {
    // The ad SDK and the token events answer only when the test says so.
    rig.tokenEvents.onCheck = nullptr;
    // Replaces the fixture's immediate answers, so that the sequence stops at both steps and the
    // waiting itself can be checked.
    rig.ads.onInitialize = nullptr;
    rig.Load();
    rig.Step(3);
    EXPECT_TRUE(rig.transport.Sent().empty());  // an unknown user waits
    rig.SignInMember();
    rig.Step();
    // An assertion and not an expectation, because PendingPath reads the first pending request.
    ASSERT_EQ(rig.transport.PendingCount(), 1u);
    EXPECT_EQ(rig.PendingPath(), "/product/numbrawl-1");

    rig.Step(10);  // nothing moves without the reply
    EXPECT_EQ(rig.transport.Sent().size(), 1u);
    rig.transport.Reply(200, ProductInfoBody("1.0.0", 2.5f));
    rig.Step(3);
    ASSERT_EQ(rig.transport.PendingCount(), 1u);
    EXPECT_EQ(rig.PendingPath(), "/system");
    // The initial factor is 1.0, so 2.5 can only have come from the reply.
    EXPECT_FLOAT_EQ(rig.facade->ScoreEventFactor(), 2.5f);
    EXPECT_FALSE(rig.log.Has("events.CheckForNeededEventData"));

    rig.transport.Reply(200, std::string(kEarningOnBody));
    rig.Step(3);
    EXPECT_TRUE(rig.facade->CanEarnActiveCredits());
    EXPECT_TRUE(rig.log.Has("events.CheckForNeededEventData"));
    EXPECT_FALSE(rig.log.Has("ads.Initialize"));
    rig.Step(5);
    EXPECT_FALSE(rig.log.Has("ads.Initialize"));

    // The call carries no argument: it ends whichever step is waiting. Here that is the event
    // data; the same call further down ends the ad SDK step.
    rig.facade->CheckSDKAndDataInitComplete();  // the event data has arrived
    EXPECT_TRUE(rig.log.Has("ads.Initialize"));
    rig.Step(3);
    EXPECT_EQ(rig.transport.PendingCount(), 0u);  // the promotion waits for the ad SDK

    rig.facade->CheckSDKAndDataInitComplete();  // the mediation is up
    rig.Step();
    ASSERT_EQ(rig.transport.PendingCount(), 1u);
    EXPECT_EQ(rig.PendingPath(), "/product/cross-promo/numbrawl-1");
    // An ad SDK that is up is not yet the end; the promotion's reply is still to come.
    EXPECT_FALSE(rig.facade->SDKAndDataInitializationComplete);

    rig.transport.Reply(200, "[]");
    rig.Step(3);
    EXPECT_TRUE(rig.facade->SDKAndDataInitializationComplete);
    EXPECT_THAT(rig.SentPaths(),
                ElementsAre("/product/numbrawl-1", "/system", "/product/cross-promo/numbrawl-1"));
    EXPECT_EQ(rig.log.Count("events.CheckForNeededEventData"), 1u);
    EXPECT_EQ(rig.log.Count("ads.Initialize"), 1u);
    // Twenty more frames send nothing, so the finished sequence does not start again by itself.
    rig.Step(20);
    EXPECT_EQ(rig.transport.Sent().size(), 3u);
}

TEST_F(StartUpTest, FailedRequestsMoveTheSequenceOnAndKeepTheOldValues) {
    // Every request fails, yet all three are still sent in order. The values checked below are the
    // initial ones: factor 1.0, no earning, and an open version gate.
    rig.transport.SetResponder([](const engine::HttpRequest&) {
        return engine::HttpResult::FromResponse(503, {}, R"({"error":{"code":"down"}})");
    });
    rig.Load();
    rig.SignInMember();
    rig.Step(20);
    EXPECT_TRUE(rig.facade->SDKAndDataInitializationComplete);
    EXPECT_THAT(rig.SentPaths(),
                ElementsAre("/product/numbrawl-1", "/system", "/product/cross-promo/numbrawl-1"));
    EXPECT_FLOAT_EQ(rig.facade->ScoreEventFactor(), 1.0f);
    EXPECT_FALSE(rig.facade->CanEarnActiveCredits());
    EXPECT_TRUE(rig.facade->AppVersionOK());
}

TEST_F(StartUpTest, AGuestWhoPlaysUnderTwoSecondsNeverReachesTheAdStep) {
    rig.Load();
    rig.BecomeGuest();
    rig.facade->StartNewGame(0);
    // Frame 120 reports 120 / 64 = 1.875 s, just short of the limit.
    for (int frame = 1; frame <= 120; ++frame) {  // 1.875 s of play
        rig.facade->UpdateGameData(static_cast<float>(frame) / 64.0f, int64_t{0});
        rig.Step();
    }
    rig.facade->UpdateGameData(2.0f, int64_t{0});  // exactly 2 s is not more than 2 s
    rig.Step(30);
    EXPECT_FALSE(rig.log.Has("ads.Initialize"));
    // -1 means that the sequence has not begun; a member waiting at the first step has 0.
    EXPECT_EQ(rig.facade->SDKDataInitCount(), -1);
    EXPECT_TRUE(rig.transport.Sent().empty());
}

TEST_F(StartUpTest, AGuestWhoPlaysLongerRunsTheAdPromotionAndEndStepsOnly) {
    AnswerEverything();
    rig.Load();
    rig.BecomeGuest();
    rig.facade->StartNewGame(0);
    // A single report above two seconds is enough; the limit is on the reported game time and not
    // on the number of frames.
    rig.facade->UpdateGameData(2.1f, int64_t{3});
    rig.Step(20);
    EXPECT_TRUE(rig.log.Has("ads.Initialize"));
    EXPECT_FALSE(rig.log.Has("events.CheckForNeededEventData"));
    EXPECT_THAT(rig.SentPaths(), ElementsAre("/product/cross-promo/numbrawl-1"));
    EXPECT_TRUE(rig.facade->SDKAndDataInitializationComplete);
}

TEST_F(StartUpTest, WithoutSignInTheUserPlaysAsAGuest) {
    // Only this second rig is loaded, since the connector's static handlers are shared between
    // rigs. Its event callback stays unset because a guest does not reach that step.
    PlatformRig alone(PlatformRig::Options{.auth = false});
    alone.ads.onInitialize = [&alone] { alone.facade->CheckSDKAndDataInitComplete(); };
    // One answer serves all requests, as the promotion is the only one a guest's start-up sends.
    alone.transport.SetResponder(
        [](const engine::HttpRequest&) { return engine::HttpResult::FromResponse(200, {}, "[]"); });
    alone.store.SetString("lue_k", "kept");  // stored values are not cleared
    alone.Load();
    alone.Step();
    EXPECT_EQ(alone.user.userType(), UserType::Guest);
    EXPECT_FALSE(alone.user.AccountIsValid());
    EXPECT_EQ(alone.store.GetString("lue_k"), "kept");
    alone.facade->UpdateGameData(2.5f, int64_t{1});
    alone.Step(20);
    EXPECT_THAT(alone.SentPaths(), ElementsAre("/product/cross-promo/numbrawl-1"));
    EXPECT_TRUE(alone.facade->SDKAndDataInitializationComplete);
}

TEST_F(StartUpTest, ANewSignInRunsTheSequenceAgain) {
    AnswerEverything();
    rig.Load();
    rig.BecomeGuest();
    rig.facade->UpdateGameData(3.0f, int64_t{0});
    rig.Step(20);
    ASSERT_TRUE(rig.facade->SDKAndDataInitializationComplete);
    rig.SignInMember();
    // Without this call the sequence would stay finished: signing in changes the user but does not
    // clear the completed state.
    rig.facade->ResetInitialization();
    rig.Step(20);
    EXPECT_TRUE(rig.facade->SDKAndDataInitializationComplete);
    // The first path belongs to the guest's short sequence, the other three to the member's full
    // one.
    EXPECT_THAT(rig.SentPaths(),
                ElementsAre("/product/cross-promo/numbrawl-1", "/product/numbrawl-1", "/system",
                            "/product/cross-promo/numbrawl-1"));
    EXPECT_EQ(rig.log.Count("ads.Initialize"), 1u);  // already initialised: skipped
}

// The end of a member's start-up sends the kept credits once; a guest's sends none.
TEST_F(StartUpTest, OnlyAMembersFinishedStartUpSendsTheKeptCredits) {
    AnswerEverything();
    rig.Load();
    rig.BecomeGuest();
    rig.facade->UpdateGameData(3.0f, int64_t{0});
    rig.Step(20);
    ASSERT_TRUE(rig.facade->SDKAndDataInitializationComplete);
    // The guest's sequence has finished too, so it is the kind of user and not the completion
    // alone that decides about sending.
    EXPECT_EQ(rig.tokens.keptCreditSends, 0);
    rig.SignInMember();
    rig.facade->ResetInitialization();
    rig.Step(20);
    ASSERT_TRUE(rig.facade->SDKAndDataInitializationComplete);
    EXPECT_EQ(rig.tokens.keptCreditSends, 1);
    // More frames after the end must not send the credits a second time.
    rig.Step(20);
    EXPECT_EQ(rig.tokens.keptCreditSends, 1);
}

TEST_F(StartUpTest, AMissingSenderWaitsInsteadOfSkipping) {
    rig.Load();
    rig.SignInMember();
    rig.parts.restAPI->SetWebRequester(nullptr);  // nothing can be sent
    rig.Step(10);
    // 0 is the first step, still waiting. If a request that cannot be sent counted as failed, the
    // sequence would run on to its end as it does after a 503.
    EXPECT_EQ(rig.facade->SDKDataInitCount(), 0);
    EXPECT_FALSE(rig.facade->SDKAndDataInitializationComplete);
}

// --- The version gate ---

TEST_F(StartUpTest, ANewerAppPassesTheGate) {
    // The parts are compared as numbers: 10 is above 9, so 1.2.10 is newer than 1.2.9. Compared as
    // text, "1.2.10" would sort first and the app would count as outdated.
    PlatformRig newer(PlatformRig::Options{.appVersion = "1.2.10"});
    // Answers every request with product information. The version arrives with the first reply, so
    // the gate is decided before the later steps matter.
    newer.transport.SetResponder([](const engine::HttpRequest&) {
        return engine::HttpResult::FromResponse(200, {}, ProductInfoBody("1.2.9"));
    });
    newer.Load();
    newer.SignInMember();
    newer.Step(20);
    EXPECT_TRUE(newer.facade->AppVersionOK());
    EXPECT_TRUE(newer.user.UserIsInSystem());
    EXPECT_FALSE(newer.log.Has("panels.ShowGameFrontAndUpgradePopUp"));
}

TEST_F(StartUpTest, AnOutdatedAppSignsOutShowsTheUpgradeOnceAndSendsNothingMore) {
    PlatformRig old(PlatformRig::Options{.appVersion = "1.2.9"});
    // The fixture's callbacks belong to its own rig, so this one needs its own for its sequence to
    // reach the end.
    old.tokenEvents.onCheck = [&old] { old.facade->CheckSDKAndDataInitComplete(); };
    old.ads.onInitialize = [&old] { old.facade->CheckSDKAndDataInitComplete(); };
    old.Load();
    old.SignInMember();
    old.Step();
    ASSERT_EQ(old.transport.PendingCount(), 1u);
    // The same two versions as in the test above, the other way round, so the numeric comparison
    // now has to refuse the app.
    old.transport.Reply(200, ProductInfoBody("1.2.10"));
    old.Step(20);

    EXPECT_FALSE(old.facade->AppVersionOK());
    EXPECT_EQ(old.user.userType(), UserType::Guest);
    EXPECT_EQ(old.user.UserID(), -1);
    // Signing out goes beyond the account: the balance is emptied and the panels are told as well.
    EXPECT_TRUE(old.log.Has("balance.ClearDataOnUserLogout"));
    EXPECT_TRUE(old.log.Has("panels.Logout:0"));
    EXPECT_EQ(old.log.Count("panels.ShowGameFrontAndUpgradePopUp"), 1u);
    EXPECT_TRUE(old.auth.complete);
    EXPECT_EQ(old.transport.Sent().size(), 1u);  // the rest of start-up was refused
    // Refused requests do not hold up the sequence; it still runs to completion.
    EXPECT_TRUE(old.facade->SDKAndDataInitializationComplete);

    // Later calls are refused before sending; the pop-up is not repeated by product info.
    old.parts.restAPI->GetUserData();
    old.parts.restAPI->GetSystemStatus();
    // A resume would send the re-check and the user data for a member, so it is tried as well as
    // the direct calls.
    old.PauseAndResume();
    old.Step(5);
    EXPECT_EQ(old.transport.Sent().size(), 1u);
    ProductInfo info;
    info.version_android = "1.2.10";
    // The product information is accepted even though the gate is closed; only the repeated pop-up
    // is held back.
    ASSERT_TRUE(old.facade->SetProductInfoFromDB(info));
    EXPECT_EQ(old.log.Count("panels.ShowGameFrontAndUpgradePopUp"), 1u);

    // The platform button on the game front asks with the pop-up.
    EXPECT_FALSE(old.parts.systemManager->VersionCheck(false));
    EXPECT_EQ(old.log.Count("panels.ShowGameFrontAndUpgradePopUp"), 1u);
    // The argument decides whether a refusal shows the pop-up: false only asks, true shows it each
    // time, which brings the count to 2.
    EXPECT_FALSE(old.parts.systemManager->VersionCheck(true));
    EXPECT_EQ(old.log.Count("panels.ShowGameFrontAndUpgradePopUp"), 2u);
}

TEST_F(StartUpTest, AnUnreadableRequiredVersionKeepsTheGateAsItWas) {
    // "one.two" cannot be read as a version, but the factor of 3.0 in the same body must still be
    // applied.
    AnswerEverything(ProductInfoBody("one.two", 3.0f));
    rig.Load();
    rig.SignInMember();
    rig.Step(20);
    EXPECT_TRUE(rig.facade->AppVersionOK());
    EXPECT_TRUE(rig.user.UserIsInSystem());
    EXPECT_FLOAT_EQ(rig.facade->ScoreEventFactor(), 3.0f);
    EXPECT_FALSE(rig.auth.complete);
    EXPECT_TRUE(rig.facade->SDKAndDataInitializationComplete);  // the sequence goes on
}

TEST_F(StartUpTest, TheGateIsOpenUntilThePlatformHasLoaded) {
    // A bare object with no managers set. Even when asked to show the pop-up it has to answer
    // without reaching for one.
    SystemManager system;
    EXPECT_TRUE(system.VersionCheck(true));
    EXPECT_FALSE(system.HasAppProductName());
}

// --- Resume ---

TEST_F(StartUpTest, TwoResumesAHundredSecondsApartReCheckOnce) {
    AnswerEverything();
    rig.Load();
    rig.SignInMember();
    rig.Step(20);
    ASSERT_TRUE(rig.facade->SDKAndDataInitializationComplete);
    // Marks where start-up ended, so that its own requests can be cut off the list below.
    size_t before = rig.transport.Sent().size();

    // Start-up has only just asked for the same data, yet this resume asks again: the waiting time
    // runs from the last re-check on a resume and not from start-up.
    rig.PauseAndResume();
    rig.clock.Advance(std::chrono::seconds(100));
    // Only 100 s after the first re-check, so product information and status are left out while
    // the user's data is still fetched.
    rig.PauseAndResume();
    rig.Step(3);
    std::vector<std::string> paths = rig.SentPaths();
    paths.erase(paths.begin(), paths.begin() + static_cast<long>(before));
    auto count = [&](std::string_view path) {
        return std::count(paths.begin(), paths.end(), std::string(path));
    };
    EXPECT_EQ(count("/product/numbrawl-1"), 1);
    EXPECT_EQ(count("/system"), 1);
    // A member's data is refreshed on every resume.
    EXPECT_EQ(count("/user/me"), 2);
    EXPECT_EQ(count("/user/me/conversionsandpayouts?limit=10&offset=0"), 2);
    EXPECT_EQ(count("/user/me/streak"), 2);

    rig.clock.Advance(std::chrono::seconds(201));  // 301 s after the first re-check
    rig.PauseAndResume();
    paths = rig.SentPaths();
    // paths is the whole list again here: one request from start-up, one from the first resume and
    // one from this resume. The second resume added none.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/product/numbrawl-1"), 3);
}

TEST_F(StartUpTest, AResumeAfterAnAdOfTheCurrentGameDoesNotRefreshTheUserData) {
    AnswerEverything();
    rig.Load();
    rig.SignInMember();
    rig.Step(20);
    rig.facade->StartNewGame(0);
    rig.ads.ready = true;
    // Showing an ad marks the current game. Coming back from the ad is then not taken as a return
    // of the user, and the three user requests are left out.
    rig.facade->ShowAd(AdPlacementType::GAMEOVER, true);
    size_t before = rig.transport.Sent().size();
    rig.PauseAndResume();
    std::vector<std::string> paths = rig.SentPaths();
    paths.erase(paths.begin(), paths.begin() + static_cast<long>(before));
    EXPECT_THAT(paths, ElementsAre("/product/numbrawl-1", "/system"));

    rig.facade->StartNewGame(0);  // a new game clears the mark
    rig.PauseAndResume();
    paths = rig.SentPaths();
    // Counted over the whole list, so it also shows that neither start-up nor the first resume
    // asked for the user.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/user/me"), 1);
}

TEST_F(StartUpTest, AGuestsResumeAsksForNothing) {
    AnswerEverything();
    rig.Load();
    rig.BecomeGuest();
    rig.PauseAndResume();
    // A guest skips the product and status re-check too, not only the user requests.
    EXPECT_TRUE(rig.transport.Sent().empty());
}

// --- System status and earning ---

struct EarningCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* body;
    bool canEarn;
};

class EarningStatus : public ::testing::TestWithParam<EarningCase> {};

TEST_P(EarningStatus, NeedsTheFlagAndAMessage) {
    // A new manager cannot earn, so the cases that expect false also cover a body that changes
    // nothing.
    SystemManager system;
    system.OnGetSystemStatusSuccess(GetParam().body);
    EXPECT_EQ(system.CanEarnActiveCredits(), GetParam().canEarn);
}

// Earning needs a flag of exactly 1 together with a message that is not empty. "ActiveTwo" does
// have a message, so only its flag can be the reason for refusal, while "ActiveWithEmptyMessage"
// fails on the message alone.
INSTANTIATE_TEST_SUITE_P(
    Bodies, EarningStatus,
    ::testing::Values(
        EarningCase{"ActiveWithEmptyMessage",
                    R"({"credit_earning_active":1,"credit_earning_message":""})", false},
        EarningCase{"ActiveWithMessage",
                    R"({"credit_earning_active":1,"credit_earning_message":"{'en': 'On'}"})", true},
        EarningCase{"InactiveWithMessage",
                    R"({"credit_earning_active":0,"credit_earning_message":"{'en': 'Off'}"})",
                    false},
        EarningCase{"ActiveTwo", R"({"credit_earning_active":2,"credit_earning_message":"x"})",
                    false},
        EarningCase{"Empty", "", false},
        EarningCase{"NullFlag", R"({"credit_earning_active":null})", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StartUpTest, EarningOffIsShownOnceAndStopsEarning) {
    AnswerEverything();
    rig.Load();
    rig.SignInMember();
    rig.Step(20);
    // Earning has to be on first, or the refusal below would have nothing to turn off.
    ASSERT_TRUE(rig.facade->CanEarnActiveCredits());
    AddTokenFailedData refused;
    refused.error.code = "credit_earning_inactive";
    refused.error.message =
        "{'en': 'Earning is paused.', 'fr': 'En pause.', 'de': 'Pausiert.', 'it': 'In pausa.', "
        "'ja': 'Teishi.', 'ko': 'Jungji.', 'pt': 'Pausado.', 'ru': 'Pauza.', 'es': 'Pausado.', "
        "'th': 'Yut.', 'zhcn': 'Zanting.', 'zhtw': 'Zanting.'}";
    // The refusal does three things: it stops earning, keeps the English text out of the twelve
    // languages, and shows that text in a pop-up with one button.
    rig.parts.systemManager->HandleAddTokenError(refused);
    EXPECT_FALSE(rig.facade->CanEarnActiveCredits());
    EXPECT_EQ(rig.parts.systemManager->CreditEarningMessage(), "Earning is paused.");
    EXPECT_EQ(rig.log.StartingWith("popups."),
              std::vector<std::string>{"popups.OneButtonText:44|Earning is paused.|ok_btn"});
    // Several credits may be refused in a row; the second refusal must not open another pop-up.
    rig.parts.systemManager->HandleAddTokenError(refused);
    EXPECT_EQ(rig.log.StartingWith("popups.").size(), 1u);

    // Other codes change nothing.
    SystemManager other;
    // A fresh manager with earning switched on, since the one above is already off and could not
    // show whether the other code had an effect.
    other.OnGetSystemStatusSuccess(kEarningOnBody);
    refused.error.code = "duplicate_game_play";
    other.HandleAddTokenError(refused);
    EXPECT_TRUE(other.CanEarnActiveCredits());
}

TEST_F(StartUpTest, AnEarningOffCodeWithoutAValidMessageStillStopsEarning) {
    SystemManager system;
    system.OnGetSystemStatusSuccess(kEarningOnBody);
    AddTokenFailedData refused;
    refused.error.code = "credit_earning_inactive";
    // The message has no English entry, so there is no valid text to show. Earning depends on the
    // code alone and stops all the same.
    refused.error.message = "{'fr': 'sans anglais'}";
    system.HandleAddTokenError(refused);
    EXPECT_FALSE(system.CanEarnActiveCredits());
}

// --- Cross-promotion ---

TEST_F(StartUpTest, ThePromotionListSkipsBadRecordsAndFillsTheInventory) {
    // Loading comes first because the system manager gets its inventory while the platform is
    // being built.
    rig.Load();
    rig.parts.systemManager->OnCrossPromoInfoSuccess(
        R"([{"product_id":2,"title":"Sumdrop","subtitle":"Drop sums","icon_url":"https://x/i/sumdrop.jpg","ios_app_url":"","android_app_url":"com.example.sumdrop"},)"
        R"({"product_id":"three"},)"
        R"({"product_id":4,"title":"Tiles"}])");
    // Records are judged one by one. The second is dropped because its product_id is text and not
    // a number; the third has no addresses and is kept, so absent fields are no reason to skip a
    // record.
    ASSERT_EQ(rig.crossPromo.items.size(), 2u);
    EXPECT_EQ(rig.crossPromo.items[0].ProductID, 2);
    EXPECT_EQ(rig.crossPromo.items[0].AndroidUrl, "com.example.sumdrop");
    EXPECT_EQ(rig.crossPromo.items[1].Title, "Tiles");
    EXPECT_TRUE(rig.log.Has("crosspromo.Initialize"));
}

TEST_F(StartUpTest, AnEmptyOrUnreadablePromotionLeavesTheInventoryAlone) {
    rig.Load();
    // An empty list, an object in place of a list, text that is not JSON, and an empty body. An
    // empty list in particular does not clear what the inventory holds.
    for (const char* body : {"[]", "{\"product_id\":1}", "not json", ""})
        rig.parts.systemManager->OnCrossPromoInfoSuccess(body);
    EXPECT_FALSE(rig.log.Has("crosspromo.Initialize"));
    EXPECT_TRUE(rig.log.StartingWith("crosspromo.").empty());
}

// --- Product information and the pot ---

TEST_F(StartUpTest, ANewPotStartRestartsTheTransactionPaging) {
    rig.Load();
    // parts is filled by the build, so the reference can be taken only after Load.
    SystemManager& system = *rig.parts.systemManager;
    system.OnProductInfoSuccess(ProductInfoBody());
    EXPECT_FALSE(rig.log.Has("balance.ResetPaging"));  // the first pot seen
    system.OnProductInfoSuccess(
        ProductInfoBody("1.0.0", 1.0f, "2023-11-14T00:00:00.000Z", "2023-11-22T00:00:00.000Z"));
    EXPECT_FALSE(rig.log.Has("balance.ResetPaging"));  // a changed end alone
    // The start moves from the 14th to the 21st, which marks a new pot, and the paging restarts
    // once. The call before it moved only the end, from the 21st to the 22nd, and the very first
    // had no earlier start to compare with.
    system.OnProductInfoSuccess(
        ProductInfoBody("1.0.0", 1.0f, "2023-11-21T00:00:00.000Z", "2023-11-28T00:00:00.000Z"));
    EXPECT_EQ(rig.log.Count("balance.ResetPaging"), 1u);
}

}  // namespace
}  // namespace kavo::testing
