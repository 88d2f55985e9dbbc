/*
 * Drives a TokensManager through games, spends and streak claims, and checks which requests reach
 * a scripted HTTP transport and what stays kept afterwards. A test sets the replies, calls the
 * manager, and steps the rig so that the answers come in; then it reads the recorded request
 * bodies. The base fixture keeps credits in memory only; a derived one adds a PendingCreditStore
 * on disk, so tests can close and reopen it as a new run of the app would. Two tables of score
 * arithmetic run the manager alone over in-memory preferences. Assertions depend on the order of
 * the calls, since a request counts as unanswered until the rig has been stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/JsonRecordReader.h"
#include "platform/account/TokenValueData.h"
#include "platform/economy/IPendingStreakAward.h"
#include "platform/economy/PendingCreditStore.h"
#include "platform/economy/TokensManager.h"
#include "platform/rest/ICheatDetector.h"
#include "platform/rest/NetworkStatus.h"
#include "platform/rest/WebRequester.h"
#include "tests/platform/facade/PlatformRig.h"

namespace kavo::testing {
namespace {

// Keeps one entry per reported result, in order, so a test can check a whole sequence: {false,
// true} means a refused credit followed by an accepted resend.
class RecordingCheatDetector final : public ICheatDetector {
  public:
    void OnCreditResult(bool succeeded) override { results.push_back(succeeded); }
    std::vector<bool> results;
};

// Ignores the name it is asked about and answers from `amount` alone. Zero means nothing is
// pending; a test sets a positive amount before it presses for a claim.
class FixedStreakAward final : public IPendingStreakAward {
  public:
    bool HasPendingAward(std::string_view) const override { return amount > 0; }
    int32_t GetPendingAward(std::string_view) const override { return amount; }
    int32_t amount = 0;
};

// The tokens manager under the platform the app builds, over the scripted HTTP transport.
// The back end answers product, status and credit requests; credit replies can be scripted
// one by one.
class TokensManagerTest : public ::testing::Test {
  protected:
    // Static because it is called from the initialiser of `rig`, while the fixture is still being
    // constructed. The rig's own tokens option is off, since the fixture registers a real manager
    // with the facade.
    static PlatformRig::Options WithoutFakeTokens() {
        PlatformRig::Options options;
        options.tokens = false;
        return options;
    }

    void SetUp() override {
        // The lambdas look up `rig.facade` when they run, not when they are set, because at this
        // point the platform has not been loaded.
        rig.tokenEvents.onCheck = [this] { rig.facade->CheckSDKAndDataInitComplete(); };
        rig.ads.onInitialize = [this] { rig.facade->CheckSDKAndDataInitComplete(); };
        // Installed before the rig loads, so that start-up requests already find their answers. It
        // reads the fixture's fields at each request, so a test can change `offline` or queue
        // replies between two steps. Only credits, spends and claims obey `offline`; other paths,
        // the probe included, still get a reply.
        rig.transport.SetResponder(
            [this](const engine::HttpRequest& r) -> std::optional<engine::HttpResult> {
                // Relies on each URL starting with kBase; substr throws when the URL is shorter
                // than that.
                std::string path = r.url.substr(kBase.size());
                // Tested before the plain "/product/" prefix, which would match these paths too
                // and answer them with a product body instead of a list.
                if (path.rfind("/product/cross-promo/", 0) == 0)
                    return engine::HttpResult::FromResponse(200, {}, "[]");
                if (path.rfind("/product/", 0) == 0)
                    return engine::HttpResult::FromResponse(200, {},
                                                            ProductInfoBody("1.0.0", factor));
                if (path == "/system")
                    return engine::HttpResult::FromResponse(200, {}, std::string(kEarningOnBody));
                // The body is recorded before the outcome is chosen, so `credits` and `spends`
                // count attempts, including those that fail to connect. Both paths take their
                // replies from the same queue.
                if (path == "/credit" || path == "/credit/spend") {
                    (path == "/credit" ? credits : spends).push_back(r.body);
                    if (offline)
                        return engine::HttpResult::ConnectionFailed("Connection refused");
                    // One scripted reply is used up per answered request. With a single 401
                    // queued, the first request gets the 401 and its resend gets the default 200.
                    // An offline attempt returns earlier and leaves the queue as it is.
                    if (!creditReplies.empty()) {
                        auto [status, body] = creditReplies.front();
                        creditReplies.pop_front();
                        // A reply with headers: a real answer, not a failed connection.
                        return engine::HttpResult::FromResponse(
                            status,
                            engine::HttpHeaders(std::vector<engine::HttpHeaders::Entry>{
                                {"Content-Type", "application/json"}}),
                            body);
                    }
                    return engine::HttpResult::FromResponse(200, {}, "{}");
                }
                // With no scripted claim reply, control falls out of this block and the streak
                // prefix test below answers the claim with 200 and an empty list.
                if (path == "/user/me/streak/claim") {
                    claims.push_back(r.body);
                    if (offline)
                        return engine::HttpResult::ConnectionFailed("Connection refused");
                    if (!claimReplies.empty()) {
                        auto [status, body] = claimReplies.front();
                        claimReplies.pop_front();
                        return engine::HttpResult::FromResponse(
                            status,
                            engine::HttpHeaders(std::vector<engine::HttpHeaders::Entry>{
                                {"Content-Type", "application/json"}}),
                            body);
                    }
                }
                // An exact match, so that `streakAsks` counts requests for the streaks themselves
                // and not the claims, whose path shares the prefix.
                if (path == "/user/me/streak")
                    ++streakAsks;
                if (path.rfind("/user/me/streak", 0) == 0)
                    return engine::HttpResult::FromResponse(200, {}, "[]");
                return engine::HttpResult::FromResponse(200, {}, "{}");
            });
        // A connectivity probe, so that the platform has its network status.
        rig.services.probeUrl = std::string(kBase) + "/probe";
        rig.Load();
        rig.SignInMember();
        rig.Step(40);
        // The facade exists only once the platform has loaded.
        StartTokensManager();
    }

    // A tokens manager as a run of the app builds it; `withConnector` false leaves it
    // without the call catalogue.
    void StartTokensManager(bool withConnector = true) {
        // The facade lets go of the old manager before it is destroyed, so it does not hold a
        // pointer to a dead object while the new one is built.
        rig.facade->SetTokensManager(nullptr);
        managed.reset();
        // Built over the rig's existing keys and preferences, so whatever an earlier manager
        // stored there is still present, as after a restart of the app.
        managed.emplace(rig.keys, rig.prefs);
        managed->SetFacade(rig.facade);
        managed->SetUserData(&rig.user);
        managed->SetCheatDetector(&cheats);
        managed->SetStreaks(&streak);
        // Null in the base fixture. A fixture that wants a store has to set the pointer before
        // this call, as the manager receives it only here.
        managed->SetPendingCredits(pendingCredits);
        rig.facade->SetTokensManager(&*managed);
        managed->Initialize(withConnector ? rig.parts.restAPI : nullptr);
        // Gives requests begun by Initialize time to be answered. The restart tests depend on it:
        // they check the resent credit right after this method returns.
        rig.Step(3);
    }

    // One game from its start to the completed game-over ad that asks for its tokens.
    void PlayGame(int64_t score, int32_t level = 0) {
        // A game time of 2.5 appears as gamePlayTime 3 in the credit record. Level 0, the default,
        // stands for a game without a level.
        managed->NewGameStarted();
        managed->UpdateGameTime(2.5f);
        managed->GameOver(score, level);
        AwardAfterAd();
    }
    void AwardAfterAd() {
        // The values for the request are taken first, then the reward call sends them; after a
        // successful award they are cleared for the next game play.
        managed->SetTokenRequestValues(false);
        managed->RewardUserTokensForGameSession(true);
        rig.Step(3);
    }

    // Decodes the body of the i-th credit request. An index past the end throws, so callers assert
    // the size of `credits` first. EXPECT is used because ASSERT needs a function that returns
    // void.
    std::vector<AddTokensData> Credit(size_t i) const {
        std::vector<AddTokensData> records;
        EXPECT_TRUE(engine::JsonRecordReader::Read(credits.at(i), records).Ok()) << credits.at(i);
        return records;
    }

    // Goes into the product reply, which is fetched while the rig loads; a fixture that wants
    // another factor must set it before the base SetUp.
    float factor = 1.0f;
    bool offline = false;
    // Declared before `managed` and so destroyed after it: the manager is given the rig's keys,
    // preferences and user. The same order protects `cheats` and `streak`.
    PlatformRig rig{WithoutFakeTokens()};
    RecordingCheatDetector cheats;
    FixedStreakAward streak;
    PendingCreditStore* pendingCredits = nullptr;
    std::optional<TokensManager> managed;
    std::vector<std::string> credits;
    std::vector<std::string> spends;
    std::vector<std::string> claims;
    // Status and body pairs, taken from the front. An empty queue means the request succeeds.
    std::deque<std::pair<int, std::string>> creditReplies;
    std::deque<std::pair<int, std::string>> claimReplies;
    int streakAsks = 0;
};

TEST_F(TokensManagerTest, AGameCreditsItsScoreAndTheAdInOneRequest) {
    PlayGame(12);
    ASSERT_EQ(credits.size(), 1u);
    // Score 12 at factor 1 gives 12 tokens, and the completed ad gives 1 more. Both records travel
    // in one body and share a game play ID.
    auto records = Credit(0);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].num, 12);
    EXPECT_EQ(records[0].eventName, "numbrawl-score");
    EXPECT_EQ(records[0].score, 12);
    EXPECT_EQ(records[0].gamePlayTime, 3);
    EXPECT_EQ(records[0].productName, kProduct);
    EXPECT_EQ(records[0].gameName, "numbrawl");
    EXPECT_EQ(records[1].num, 1);
    EXPECT_EQ(records[1].eventName, "numbrawl-interstitial");
    EXPECT_EQ(records[1].score, 1);
    EXPECT_EQ(records[1].gamePlayId, records[0].gamePlayId);
    EXPECT_EQ(records[0].gamePlayId.size(), GamePlayTracker::kIdLength);
    EXPECT_TRUE(managed->PrevRequestTokenData().empty());
    EXPECT_EQ(cheats.results, std::vector<bool>{true});
    // A new game play follows, with the request values cleared.
    EXPECT_NE(managed->Tracker().GamePlayID(), records[0].gamePlayId);
    EXPECT_EQ(managed->TokenRequestGamePlayScore(), 0);
}

// With nothing scored, even the ad's token is not requested, and the game play ID is not entered
// in the session's list. A zero factor is different: there the ad's token still goes out.
TEST_F(TokensManagerTest, AnIntervalScoreOfZeroSendsNothing) {
    PlayGame(0);
    EXPECT_TRUE(credits.empty());
    EXPECT_TRUE(managed->SessionGamePlayIDs().empty());
}

TEST_F(TokensManagerTest, TheSameGamePlayIsAwardedOnce) {
    managed->NewGameStarted();
    managed->GameOver(20, 0);
    managed->SetTokenRequestValues(false);
    // Read before the award, because a completed award starts a new game play and clears the
    // request values.
    const std::string id = managed->TokenRequestGamePlayID();
    managed->RewardUserTokensForGameSession(true);
    rig.Step(3);
    // A second ad closed for the same game play ID.
    managed->GameOver(30, 0);
    managed->SetTokenRequestValues(true);
    managed->RewardUserTokensForGameSession(true);
    rig.Step(3);
    // The second award is stopped although its score is different: what counts is the game play
    // ID, and the list holds it once.
    EXPECT_EQ(credits.size(), 1u);
    EXPECT_EQ(managed->SessionGamePlayIDs(), std::vector<std::string>{id});
}

TEST_F(TokensManagerTest, AScoreAboveTheMaximumWithoutALevelEarnsTheMaximum) {
    PlayGame(250);
    ASSERT_EQ(credits.size(), 1u);
    // The tokens are capped at 100 while the record still reports the real score of 250. Without a
    // level, nothing is entered in the archive of maximum scores.
    EXPECT_EQ(Credit(0)[0].num, 100);
    EXPECT_EQ(Credit(0)[0].score, 250);
    EXPECT_TRUE(managed->LevelArchive().MaxScoreArchives().empty());
}

TEST_F(TokensManagerTest, TheFirstMaximumScoreOfALevelEarns95) {
    PlayGame(100, 3);
    ASSERT_EQ(credits.size(), 1u);
    // Reaching the maximum at a level adds one to that level's count, and the count lowers the
    // award: the first such game earns 95 instead of 100. A score of 99 is paid in full and is not
    // counted.
    EXPECT_EQ(Credit(0)[0].num, 95);
    EXPECT_EQ(managed->LevelArchive().GetMaxScoreCountForLevel(3), 1);
}

TEST_F(TokensManagerTest, AScoreBelowTheMaximumLeavesTheArchiveAlone) {
    PlayGame(99, 3);
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(Credit(0)[0].num, 99);
    EXPECT_EQ(managed->LevelArchive().GetMaxScoreCountForLevel(3), 0);
}

TEST_F(TokensManagerTest, TwoAwardsInOneGameEachCreditTheirOwnPart) {
    managed->NewGameStarted();
    managed->UpdateGameData(4.0f, 40);
    AwardAfterAd();  // a rewarded ad in the middle of the game
    // GameOver receives the score of the whole game. As 40 was already credited after the first
    // ad, this award covers 70 - 40 = 30, under a game play ID of its own.
    managed->GameOver(70, 0);
    AwardAfterAd();
    ASSERT_EQ(credits.size(), 2u);
    EXPECT_EQ(Credit(0)[0].score, 40);
    EXPECT_EQ(Credit(1)[0].score, 30);
    EXPECT_EQ(Credit(1)[0].num, 30);
    EXPECT_NE(Credit(0)[0].gamePlayId, Credit(1)[0].gamePlayId);
}

TEST_F(TokensManagerTest, AnExpiredTokenKeepsTheRequestForOneResend) {
    // The refusal is recognised with an empty error code and with FIREBASE in capitals; other
    // tests send the same message in lower case.
    creditReplies.push_back(
        {401, R"({"error":{"code":"","message":"Invalid FIREBASE ID token"}})"});
    PlayGame(12);
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_TRUE(managed->AddTokensFailedFromExpiredToken());
    EXPECT_EQ(managed->PrevRequestTokenData().size(), 2u);
    managed->CheckFailedTokensOnExpireAndRewardTokens();
    rig.Step(3);
    // The first call resent the request and got the default 200, which emptied the stored request
    // data. This second call therefore finds nothing to send.
    managed->CheckFailedTokensOnExpireAndRewardTokens();
    rig.Step(3);
    ASSERT_EQ(credits.size(), 2u);
    EXPECT_EQ(credits[1], credits[0]);
    EXPECT_TRUE(managed->PrevRequestTokenData().empty());
    EXPECT_EQ(cheats.results, (std::vector<bool>{false, true}));
}

TEST_F(TokensManagerTest, AnyOtherRefusalDropsTheRequest) {
    // A refusal with an error code of its own is final: the request data is dropped, so the later
    // check for an expired token has nothing to resend.
    creditReplies.push_back({400, R"({"error":{"code":"bad_score","message":"no"}})"});
    PlayGame(12);
    EXPECT_FALSE(managed->AddTokensFailedFromExpiredToken());
    EXPECT_TRUE(managed->PrevRequestTokenData().empty());
    managed->CheckFailedTokensOnExpireAndRewardTokens();
    rig.Step(3);
    EXPECT_EQ(credits.size(), 1u);
}

TEST_F(TokensManagerTest, SpendingAnAffordablePriceSendsTheEvent) {
    rig.tokenEvents.affordable = true;
    managed->SpendTokens(0);
    rig.Step(3);
    ASSERT_EQ(spends.size(), 1u);
    std::vector<SpendTokensData> sent;
    ASSERT_TRUE(engine::JsonRecordReader::Read(spends[0], sent).Ok());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].eventName, "spend");
    EXPECT_EQ(sent[0].productName, kProduct);
    EXPECT_EQ(sent[0].score, 1);
    EXPECT_EQ(sent[0].gamePlayTime, 0);
    // A spend carries a game play ID of the usual length although no game was started.
    EXPECT_EQ(sent[0].gamePlayId.size(), GamePlayTracker::kIdLength);
}

TEST_F(TokensManagerTest, AnUnaffordableSpendFailsAtOnce) {
    rig.tokenEvents.affordable = false;
    managed->SpendTokens(0);
    rig.Step(3);
    EXPECT_TRUE(spends.empty());
}

// The game waits for the outcome of a spend, so one that cannot go out ends as a failure.
TEST_F(TokensManagerTest, ASpendThatCannotBeSentFailsForTheGame) {
    rig.tokenEvents.affordable = true;
    // Each entry pairs a label for the failure output with the step that makes sending impossible.
    const std::vector<std::pair<std::string, std::function<void()>>> unsendable = {
        {"refused before sending", [this] { rig.parts.webRequester->SetUserData(nullptr); }},
        {"no call catalogue", [this] { StartTokensManager(false); }},
    };
    for (const auto& [name, arrange] : unsendable) {
        SCOPED_TRACE(name);
        // A fresh manager and a restored user undo what the previous case arranged, so each case
        // fails for its own reason alone. Hence `arrange` runs last.
        StartTokensManager();
        rig.parts.webRequester->SetUserData(&rig.user);
        arrange();
        int succeeded = 0;
        int failed = 0;
        rig.connector->SpendTokens([&] { ++succeeded; }, [&] { ++failed; }, 0);
        rig.Step(3);
        EXPECT_EQ(succeeded, 0);
        // Counting the calls, instead of setting a flag, also catches a failure reported twice to
        // the waiting game.
        EXPECT_EQ(failed, 1);
    }
    EXPECT_TRUE(spends.empty());
}

TEST_F(TokensManagerTest, AStreakRewardIsClaimedOnlyWhenPending) {
    managed->ClaimStreakTokens();
    rig.Step(3);
    EXPECT_TRUE(claims.empty());
    streak.amount = 5;
    managed->ClaimStreakTokens();
    rig.Step(3);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_NE(claims[0].find(kProduct), std::string::npos);
}

// A factor of 0 earns no score tokens: only the ad's token is credited, alone.
class TokensManagerZeroFactorTest : public TokensManagerTest {
  protected:
    void SetUp() override {
        // Set before the base SetUp, because the product reply that carries the factor is
        // requested while the platform loads.
        factor = 0.0f;
        TokensManagerTest::SetUp();
    }
};

TEST_F(TokensManagerZeroFactorTest, OnlyTheAdTokenIsCredited) {
    PlayGame(12);
    ASSERT_EQ(credits.size(), 1u);
    auto records = Credit(0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].eventName, "numbrawl-interstitial");
    EXPECT_EQ(records[0].num, 1);
}

// Credits kept on the device while the back end gives no answer.
class DurableCreditTest : public TokensManagerTest {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterised tests contain slashes, as in "Replies/CreditReplyTable", which
        // would be read as directories. With dashes instead, each test and each parameter gets one
        // file of its own.
        std::replace(name.begin(), name.end(), '/', '-');
        path = std::filesystem::path(NUMBRAWL_BINARY_DIR) / ("pending-credits-" + name + ".db");
        // Clears what an interrupted earlier run may have left, so that the test starts with an
        // empty store.
        RemoveDatabase();
        store.emplace(PendingCreditStore::Open(path).Value());
        // Has to precede the base SetUp, which hands this pointer to the manager it starts.
        pendingCredits = &*store;
        TokensManagerTest::SetUp();
    }
    void TearDown() override {
        // The manager holds a pointer to the store, so it goes first; the store is then closed
        // before its files are deleted.
        managed.reset();
        store.reset();
        RemoveDatabase();
    }
    // The file with its write-ahead log: a log left behind would be replayed into a new file.
    void RemoveDatabase() {
        // The empty suffix is the database itself, the other two are SQLite's side files. Removing
        // a file that does not exist returns false and does not throw.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path.string() + suffix);
    }

    std::filesystem::path path;
    std::optional<PendingCreditStore> store;
};

TEST_F(DurableCreditTest, ACreditWithoutAnswerIsSentOnceWhenTheConnectionIsBack) {
    offline = true;
    PlayGame(12);
    ASSERT_EQ(credits.size(), 1u);
    ASSERT_EQ(store->All().size(), 1u);
    // One row stands for the whole request: the score record and the ad record are kept, and later
    // sent, together.
    EXPECT_EQ(store->All()[0].records.size(), 2u);
    offline = false;
    managed->OnConnectionBack();
    rig.Step(3);
    managed->OnConnectionBack();
    rig.Step(3);
    ASSERT_EQ(credits.size(), 2u);
    // The resend has the same body, game play ID included, so the back end can tell that it is the
    // same award. The second OnConnectionBack adds nothing because the 200 removed the row.
    EXPECT_EQ(credits[1], credits[0]);
    EXPECT_TRUE(store->All().empty());
}

TEST_F(DurableCreditTest, TheGameHearsOfEachCreditAndStreakRewardTheBackEndGranted) {
    int credited = 0;
    int claimed = 0;
    // These callbacks belong to the connector class, not to an object of the fixture, and they
    // capture locals by reference. They are cleared at the end so that a later test cannot call
    // into a finished one.
    KAVOPlatformGameConnector::OnTokensCredited.Set([&] { ++credited; });
    KAVOPlatformGameConnector::OnStreakTokensClaimed.Set([&] { ++claimed; });
    creditReplies.push_back({400, R"({"error":{"code":"bad_score","message":"no"}})"});
    PlayGame(12);
    EXPECT_EQ(credited, 0) << "a refused credit earns nothing";
    offline = true;
    PlayGame(13);
    EXPECT_EQ(credited, 0) << "nor one without an answer";
    offline = false;
    managed->OnConnectionBack();
    rig.Step(3);
    // Only the game with score 13 arrives here; the refused one was dropped and is not sent again.
    // The counter rises per granted request, not per token.
    EXPECT_EQ(credited, 1) << "the kept credit arrives later";
    PlayGame(14);
    EXPECT_EQ(credited, 2);

    managed->ClaimStreakTokens();
    rig.Step(3);
    EXPECT_EQ(claimed, 0) << "nothing to claim";
    streak.amount = 5;
    managed->ClaimStreakTokens();
    rig.Step(3);
    EXPECT_EQ(claimed, 1);
    // A streak reward is reported through its own callback and leaves the count of credits alone.
    EXPECT_EQ(credited, 2);
    KAVOPlatformGameConnector::OnTokensCredited.Clear();
    KAVOPlatformGameConnector::OnStreakTokensClaimed.Clear();
}

TEST_F(DurableCreditTest, TheNetworkStatusSendsTheKeptCreditWhenTheDeviceIsBackOnline) {
    NetworkStatus* status = rig.parts.networkStatus;
    ASSERT_NE(status, nullptr);
    // The test connects the status to the manager itself and then feeds probe results by hand.
    // Repeated failures send nothing, and only the change from offline to online triggers a
    // resend.
    status->ConnectionBack().Subscribe([this] { managed->OnConnectionBack(); });
    offline = true;
    PlayGame(12);
    status->OnResults(false);
    status->OnResults(false);
    ASSERT_EQ(store->All().size(), 1u);
    EXPECT_EQ(credits.size(), 1u);
    offline = false;
    status->OnResults(true);
    rig.Step(3);
    status->OnResults(true);  // still online: nothing more is sent
    rig.Step(3);
    EXPECT_EQ(credits.size(), 2u);
    EXPECT_TRUE(store->All().empty());
}

TEST_F(DurableCreditTest, ACreditSentAgainLeavesTheLastAwardForItsRenewalResend) {
    offline = true;
    PlayGame(12);
    offline = false;
    creditReplies.push_back(
        {401, R"({"error":{"code":"","message":"Invalid firebase id token"}})"});
    PlayGame(20);
    ASSERT_TRUE(managed->AddTokensFailedFromExpiredToken());
    // Two credits are kept now: 12, which got no answer, and 20, refused for its token. This call
    // resends only the 12. Its success must not overwrite the stored request data of the 20, which
    // the renewal check sends afterwards.
    managed->OnConnectionBack();
    rig.Step(3);
    // Only the request refused for the sign-in token stays kept, waiting for the renewal.
    ASSERT_EQ(store->All().size(), 1u);
    EXPECT_EQ(store->All()[0].gamePlayId, Credit(1)[0].gamePlayId);
    ASSERT_EQ(managed->PrevRequestTokenData().size(), 2u);
    EXPECT_EQ(managed->PrevRequestTokenData()[0].score, 20);
    managed->CheckFailedTokensOnExpireAndRewardTokens();
    rig.Step(3);
    ASSERT_EQ(credits.size(), 4u);
    // The order of the requests is 12, 20, 12 again, 20 again.
    EXPECT_EQ(credits[2], credits[0]);
    EXPECT_EQ(credits[3], credits[1]);
    EXPECT_TRUE(store->All().empty());
}

TEST_F(DurableCreditTest, AnotherUsersKeptCreditIsNeverSentForThisOne) {
    AddTokensData record{5, std::string(kProduct), "numbrawl", "numbrawl-score", "other-play", 3,
                         5};
    // The row is stored under user 99, who is not the one signed in. It is neither sent nor
    // deleted, so it remains for that user.
    ASSERT_TRUE(store->Keep(99, {record}).Ok());
    managed->OnConnectionBack();
    rig.Step(3);
    EXPECT_TRUE(credits.empty());
    EXPECT_EQ(store->All().size(), 1u);
}

TEST_F(DurableCreditTest, AServerFaultIsSentAgainAtTheNextStart) {
    // A 500 does not settle the credit even though it carries an error code, so the row stays.
    creditReplies.push_back({500, R"({"error":{"code":"internal_error","message":"x"}})"});
    PlayGame(12);
    ASSERT_EQ(store->All().size(), 1u);
    // The app closes; the next run reopens the table and sends the credit again.
    managed.reset();
    // Closing the store before opening the same path again means the next run sees only what
    // reached the file.
    store.reset();
    store.emplace(PendingCreditStore::Open(path).Value());
    pendingCredits = &*store;
    StartTokensManager();
    ASSERT_EQ(credits.size(), 2u);
    EXPECT_EQ(credits[1], credits[0]);
    EXPECT_TRUE(store->All().empty());
}

TEST_F(DurableCreditTest, AnAnswerOfTheBackEndDropsTheKeptCredit) {
    for (auto reply :
         {std::pair<int, std::string>{409,
                                      R"({"error":{"code":"already_credited","message":"x"}})"},
          std::pair<int, std::string>{400, R"({"error":{"code":"bad_score","message":"x"}})"},
          std::pair<int, std::string>{200, "{}"}}) {
        creditReplies.push_back(reply);
        PlayGame(12);
        // Accepted, already credited or refused with a code: each of these settles the credit.
        // Three games give exactly three requests, so none was resent.
        EXPECT_TRUE(store->All().empty()) << reply.first;
    }
    EXPECT_EQ(credits.size(), 3u);
}

TEST_F(DurableCreditTest, AReplyWithoutErrorCodeKeepsTheCredit) {
    // The body is not JSON and has no error code, so the reply does not count as the back end's
    // verdict on the credit.
    creditReplies.push_back({502, "Bad Gateway"});
    PlayGame(12);
    EXPECT_EQ(store->All().size(), 1u);
}

// How the end of a credit request decides whether it stays kept, and what sends it again.
struct CreditReplyCase {
    std::string name;
    bool noReply;  // the connection fails: no status at all
    // Not used when `noReply` is set; no reply is queued then.
    int status;
    std::string body;
    bool kept;
    bool waitsForRenewal;  // refused for the sign-in token: sent again after the renewal only

    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const CreditReplyCase& c, std::ostream* os) { *os << c.name; }
};

class CreditReplyTable : public DurableCreditTest,
                         public ::testing::WithParamInterface<CreditReplyCase> {};

// Follows one credit through its possible resends. The request counts after the game, after the
// connection is back and after the renewal check are 1, 2, 2 for NoReply, 1, 1, 2 for
// SignInTokenRefused and 1, 1, 1 for Credited. The last round of calls shows that a settled credit
// does not go out again.
TEST_P(CreditReplyTable, KeepsTheCreditUntilTheBackEndAnswersIt) {
    const CreditReplyCase& c = GetParam();
    if (c.noReply) {
        offline = true;
    } else {
        creditReplies.push_back({c.status, c.body});
    }
    PlayGame(12);
    // Reset before the resends, which then meet an empty reply queue and get the default 200.
    offline = false;
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(store->All().size(), c.kept ? 1u : 0u);

    managed->OnConnectionBack();
    rig.Step(3);
    EXPECT_EQ(credits.size(), c.kept && !c.waitsForRenewal ? 2u : 1u);
    managed->CheckFailedTokensOnExpireAndRewardTokens();
    rig.Step(3);
    managed->OnConnectionBack();
    managed->CheckFailedTokensOnExpireAndRewardTokens();
    rig.Step(3);
    // A kept credit goes exactly once more, and its answer (200 here) ends it.
    ASSERT_EQ(credits.size(), c.kept ? 2u : 1u);
    if (c.kept) {
        EXPECT_EQ(credits[1], credits[0]);
    }
    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(managed->PrevRequestTokenData().empty());
}

// The cases together describe the rule: a 5xx keeps the credit even with an error code, and so
// does an error reply without a code. A 4xx with a code ends it, except the refusal of the sign-in
// token, which keeps it until the renewal.
INSTANTIATE_TEST_SUITE_P(
    Replies, CreditReplyTable,
    ::testing::Values(
        CreditReplyCase{"NoReply", true, 0, "", true, false},
        CreditReplyCase{"Credited", false, 200, R"({"current_credit":12})", false, false},
        CreditReplyCase{"AlreadyCredited", false, 409,
                        R"({"error":{"code":"already_credited","message":"x"}})", false, false},
        CreditReplyCase{"RefusedWithACode", false, 400,
                        R"({"error":{"code":"bad_score","message":"x"}})", false, false},
        CreditReplyCase{"NotFoundWithoutACode", false, 404, "<html><body>Not Found</body></html>",
                        true, false},
        // A gateway's own JSON reply: no error code, so not the back end's answer.
        CreditReplyCase{"ForbiddenJsonWithoutACode", false, 403, R"({"message":"Forbidden"})", true,
                        false},
        CreditReplyCase{"InternalError", false, 500,
                        R"({"error":{"code":"internal_error","message":"x"}})", true, false},
        CreditReplyCase{"UnavailableWithAnotherCode", false, 503,
                        R"({"error":{"code":"maintenance","message":"back soon"}})", true, false},
        CreditReplyCase{"SignInTokenRefused", false, 401,
                        R"({"error":{"code":"auth","message":"Invalid FIREBASE ID token"}})", true,
                        true}),
    [](const auto& p) { return p.param.name; });

// Every way of sending kept credits, called while one request is on its way, sends nothing
// more: one game play never has two requests in flight.
TEST_F(DurableCreditTest, AGamePlaysRequestIsNeverSentTwiceAtOnce) {
    creditReplies.push_back({401, R"({"error":{"code":"","message":"auth/id-token-expired"}})"});
    PlayGame(12);
    ASSERT_EQ(store->All().size(), 1u);
    managed->CheckFailedTokensOnExpireAndRewardTokens();  // from memory; the row is skipped
    managed->OnConnectionBack();
    managed->SendKeptCredits();
    managed->CheckFailedTokensOnExpireAndRewardTokens();
    // The rig is not stepped between the calls above, so the first resend is still unanswered when
    // the others run. Two requests in total are the refused one and a single resend.
    rig.Step(3);
    EXPECT_EQ(credits.size(), 2u);
    EXPECT_TRUE(store->All().empty());
    EXPECT_EQ(cheats.results, (std::vector<bool>{false, true}));
}

TEST_F(DurableCreditTest, ACreditRefusedForTheSignInTokenSurvivesAnAppClosedBeforeTheRenewal) {
    creditReplies.push_back(
        {401, R"({"error":{"code":"","message":"Invalid firebase id token"}})"});
    PlayGame(12);
    ASSERT_EQ(store->All().size(), 1u);
    managed.reset();
    store.reset();
    store.emplace(PendingCreditStore::Open(path).Value());
    pendingCredits = &*store;
    StartTokensManager();
    // The new manager knows nothing of the refusal held in the old one's memory; the row alone
    // brings the credit back. Asking explicitly after the start must not send it a second time, so
    // the total stays at two.
    managed->SendKeptCredits();
    rig.Step(3);
    ASSERT_EQ(credits.size(), 2u);
    EXPECT_EQ(credits[1], credits[0]);
    EXPECT_TRUE(store->All().empty());
}

// A call the requester refuses before sending ends the request: it is not left on its way,
// which would hold back every later resend of that game play.
TEST_F(DurableCreditTest, ACreditRefusedBeforeSendingIsSentOnceTheRequesterCanSend) {
    rig.parts.webRequester->SetUserData(nullptr);
    PlayGame(12);
    EXPECT_TRUE(credits.empty());
    // The transport saw no request, yet the row exists: keeping a credit does not depend on the
    // request leaving the device.
    ASSERT_EQ(store->All().size(), 1u);
    rig.parts.webRequester->SetUserData(&rig.user);
    managed->OnConnectionBack();
    rig.Step(3);
    EXPECT_EQ(credits.size(), 1u);
    EXPECT_TRUE(store->All().empty());
}

// A credit kept from an earlier run, while the player is signed out at start: it goes once
// the player has signed in and the member start-up has finished.
TEST_F(DurableCreditTest, AKeptCreditIsSentOnceWhenAPlayerSignsInLater) {
    AddTokensData record{5, std::string(kProduct), "numbrawl", "numbrawl-score", "earlier-play", 3,
                         5};
    // Stored for user 7, the same ID that signs in further down; while a guest is playing, the row
    // has no matching user and stays put.
    ASSERT_TRUE(store->Keep(7, {record}).Ok());
    rig.BecomeGuest();
    StartTokensManager();
    rig.Step(20);
    EXPECT_TRUE(credits.empty());
    rig.SignInMember(7);
    // Makes the facade run its start-up again, now for a member. The 40 steps match those the
    // fixture allows for the first start.
    rig.facade->ResetInitialization();
    rig.Step(40);
    ASSERT_TRUE(rig.facade->SDKAndDataInitializationComplete);
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(Credit(0)[0].gamePlayId, "earlier-play");
    EXPECT_TRUE(store->All().empty());
    rig.Step(20);
    EXPECT_EQ(credits.size(), 1u);
}

TEST(TokensManagerReduction, RepeatedMaximumScoresOfALevelEarnTheTableInSinglePrecision) {
    engine::MemoryPrefs store;
    engine::StorageKeys keys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};
    ProtectedPreferences prefs{store, keys};
    TokensManager tokens{keys, prefs};
    // Entry n is the award for the n-th maximum score of the level. It falls in steps of about
    // five to 20 at the 16th game, stays there through the 19th, and returns to the full 100 from
    // the 20th on. The values 61 and 31 are intended and should not be evened out to 60 and 30.
    const std::vector<int64_t> expected = {95, 90, 85, 80, 75, 70, 65, 61, 55,  50,  45,
                                           40, 35, 31, 25, 20, 20, 20, 20, 100, 100, 100};
    std::vector<int64_t> earned;
    tokens.GameOver(100, 2);
    // ScoreTokens is more than a query: each call that reaches the maximum adds one to the count
    // of the level set by GameOver. That is why 22 calls after a single GameOver leave a count of
    // 22.
    for (size_t i = 0; i < expected.size(); ++i)
        earned.push_back(tokens.ScoreTokens(100, 1.0f));
    EXPECT_EQ(earned, expected);
    EXPECT_EQ(tokens.LevelArchive().GetMaxScoreCountForLevel(2), 22);
}

// The score tokens for one score and factor, in single precision; a factor far beyond any
// sensible one (or not a number) gives the maximum (or nothing), never a wrapped amount.
struct ScoreTokensCase {
    std::string name;
    int64_t score;
    float factor;
    // Zero means no level, so the cap applies without any reduction.
    int32_t level;
    int64_t tokens;
    int32_t levelCount;  // the level's max-score games afterwards

    friend void PrintTo(const ScoreTokensCase& c, std::ostream* os) { *os << c.name; }
};

class ScoreTokensTable : public ::testing::TestWithParam<ScoreTokensCase> {};

TEST_P(ScoreTokensTable, EarnsTheRoundedUpProductCappedByTheMaximum) {
    const ScoreTokensCase& c = GetParam();
    engine::MemoryPrefs store;
    engine::StorageKeys keys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};
    ProtectedPreferences prefs{store, keys};
    TokensManager tokens{keys, prefs};
    // Sets the level that ScoreTokens uses; the score and factor are then passed in directly,
    // without a product reply.
    tokens.GameOver(c.score, c.level);
    EXPECT_EQ(tokens.ScoreTokens(c.score, c.factor), c.tokens);
    EXPECT_EQ(tokens.LevelArchive().GetMaxScoreCountForLevel(c.level), c.levelCount);
}

// 7 x 1.5 = 10.5 rounds up to 11. At level 3 a huge factor lifts a score of 12 to the maximum, so
// it is the tokens, not the score, that count as a maximum: 95 are earned and the count is 1. The
// largest int64_t times 4 has to be capped while still a float, because converting a float out of
// range to an integer is undefined in C++.
INSTANTIATE_TEST_SUITE_P(
    Factors, ScoreTokensTable,
    ::testing::Values(
        // 30 x 0.1f is exactly 3 in single precision (a double product rounds up to 4).
        ScoreTokensCase{"SinglePrecisionProduct", 30, 0.1f, 0, 3, 0},
        ScoreTokensCase{"FractionRoundsUp", 7, 1.5f, 0, 11, 0},
        ScoreTokensCase{"HugeFactor", 12, 1e30f, 0, 100, 0},
        ScoreTokensCase{"InfiniteFactor", 12, std::numeric_limits<float>::infinity(), 0, 100, 0},
        ScoreTokensCase{"HugeFactorAtALevel", 12, 1e30f, 3, 95, 1},
        ScoreTokensCase{"HugeScore", std::numeric_limits<int64_t>::max(), 4.0f, 0, 100, 0},
        ScoreTokensCase{"FactorNotANumber", 12, std::numeric_limits<float>::quiet_NaN(), 3, 0, 0}),
    [](const auto& p) { return p.param.name; });

// A streak claim that gets no answer is kept and sent again, always as the same claim, so the
// back end claims it once and never takes a later day's reward for it.
TEST_F(DurableCreditTest, AnUnansweredClaimIsKeptAndSentAgainAsTheSameClaim) {
    streak.amount = 30;
    offline = true;
    managed->ClaimStreakTokens();
    rig.Step(3);
    ASSERT_EQ(claims.size(), 1u);
    ASSERT_EQ(store->ClaimsForUser(rig.user.UserID()).size(), 1u);
    // The kept row and the request share one claim ID, which is what makes a later resend
    // recognisable as the same claim.
    EXPECT_NE(claims[0].find(store->ClaimsForUser(rig.user.UserID())[0].claimId),
              std::string::npos);
    // Pressed again while unanswered: the same claim, not a second one.
    managed->ClaimStreakTokens();
    rig.Step(3);
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[1], claims[0]);
    // The app closes; the next run sends it again once the back end answers.
    offline = false;
    managed.reset();
    store.reset();
    store.emplace(PendingCreditStore::Open(path).Value());
    pendingCredits = &*store;
    // Taken before the restart, because the new manager sends the kept claim, and asks for the
    // streaks again, while it starts.
    const int asksBefore = streakAsks;
    StartTokensManager();
    ASSERT_EQ(claims.size(), 3u);
    EXPECT_EQ(claims[2], claims[0]);
    EXPECT_TRUE(store->ClaimsForUser(rig.user.UserID()).empty());
    // The streaks are asked for again, so that the day shows as claimed.
    EXPECT_GT(streakAsks, asksBefore);
    // A new press after the answer is a new claim.
    managed->ClaimStreakTokens();
    rig.Step(3);
    ASSERT_EQ(claims.size(), 4u);
    EXPECT_NE(claims[3], claims[0]);
}

TEST_F(DurableCreditTest, AClaimIsDroppedOnlyOnceTheBackEndAnswersIt) {
    struct Case {
        int status;
        std::string body;
        bool kept;
    };
    // A 409 with a code settles the claim, even when it says there is nothing to claim. Server
    // errors, a reply that is not JSON and a refused sign-in token leave it kept.
    const Case cases[] = {
        {409, R"({"error":{"code":"already_claimed","message":"x"}})", false},
        {409, R"({"error":{"code":"nothing_to_claim","message":"x"}})", false},
        {500, R"({"error":{"code":"internal_error","message":"x"}})", true},
        {502, "Bad Gateway", true},
        {401, R"({"error":{"code":"","message":"Invalid firebase id token"}})", true},
    };
    streak.amount = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        claimReplies.push_back({c.status, c.body});
        managed->ClaimStreakTokens();
        rig.Step(3);
        EXPECT_EQ(store->ClaimsForUser(rig.user.UserID()).size(), c.kept ? 1u : 0u);
        // The kept one is answered before the next case.
        if (c.kept) {
            // The reply queue is empty again, so this resend succeeds and removes the row.
            // Otherwise the next case's press would repeat the old claim instead of making a new
            // one.
            managed->CheckFailedTokensOnExpireAndRewardTokens();
            rig.Step(3);
            EXPECT_TRUE(store->ClaimsForUser(rig.user.UserID()).empty());
        }
    }
}

TEST_F(DurableCreditTest, AClaimRefusedForTheSignInWaitsForTheRenewal) {
    streak.amount = 30;
    claimReplies.push_back({401, R"({"error":{"code":"","message":"Invalid firebase id token"}})"});
    managed->ClaimStreakTokens();
    rig.Step(3);
    // A returning connection does not help a claim refused for its sign-in token, so nothing is
    // sent here; only the check after the renewal resends it, with the same body.
    managed->OnConnectionBack();
    rig.Step(3);
    EXPECT_EQ(claims.size(), 1u);
    managed->CheckFailedTokensOnExpireAndRewardTokens();
    rig.Step(3);
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[1], claims[0]);
    EXPECT_TRUE(store->ClaimsForUser(rig.user.UserID()).empty());
}

}  // namespace
}  // namespace kavo::testing
