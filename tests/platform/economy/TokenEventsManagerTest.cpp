/*
 * Runs the token events manager inside a platform start-up over scripted HTTP, and checks which
 * amounts it takes in, how often it asks and that start-up moves on when replies are bad. Tests
 * change the reply table first; Start then registers the event names, signs a member in and steps
 * the platform. Afterwards they read the manager's values, the number of requests per path and the
 * rig's log, where "ads.Initialize" shows that the step after the token events was reached. Two
 * tables of cases repeat this run with other replies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/account/TokenValueData.h"
#include "platform/economy/TokenEventsManager.h"
#include "platform/rest/WebRequester.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/facade/PlatformRig.h"

namespace kavo::testing {
namespace {

// The token events under the platform the app builds, over the scripted HTTP transport; the
// back end answers each path from a table.
class TokenEventsManagerTest : public ::testing::Test {
  protected:
    // Switches off the rig's own token events, because SetUp hands the facade the manager under
    // test.
    static PlatformRig::Options WithoutFakeEvents() {
        PlatformRig::Options options;
        options.tokenEvents = false;
        return options;
    }

    // The responder goes in before Load, so requests made while loading are answered and counted
    // too.
    void SetUp() override {
        rig.transport.SetResponder([this](const engine::HttpRequest& request) {
            // Assumes that every URL begins with kBase; substr throws on a shorter one. The
            // request is counted before the lookup, so paths answered with 404 count as asked.
            std::string path = request.url.substr(kBase.size());
            ++asked[path];
            auto it = replies.find(path);
            if (it == replies.end())
                return engine::HttpResult::FromResponse(404, {}, R"({"error":{"code":"none"}})");
            return engine::HttpResult::FromResponse(200, {}, it->second);
        });
        rig.Load();
        // The facade exists once the platform has loaded.
        events = TokenEventsManager(rig.facade, &rig.user);
        // The facade gets the address of the member, so the manager is assigned in place above and
        // must stay where it is from here on.
        rig.facade->SetTokenEventsManager(&events);
    }

    // The names are registered before the sign-in, so the start-up that follows finds them.
    // Replies have to be in the table before this call, since the forty steps carry the requests
    // and their answers.
    void Start(std::vector<std::string> spendEvents = {"numbrawl-spend"}) {
        events.InitializeMainEvents(rig.parts.restAPI, "numbrawl-score", "numbrawl-interstitial",
                                    spendEvents);
        rig.SignInMember();
        rig.Step(40);
    }

    // Declared before the manager, which takes the address of the rig's user when it is built.
    PlatformRig rig{WithoutFakeEvents()};
    TokenEventsManager events{nullptr, &rig.user};
    // Spending is sent as negative credits, so -50 here is a price of 50.
    std::map<std::string, std::string> replies = {
        {"/event/numbrawl-score",
         R"({"event_name":"numbrawl-score","max_credits_allowed":40,"credits":0})"},
        {"/info/events", R"({"user_was_referred":25,"user_referred_others":50})"},
        {"/event/numbrawl-spend",
         R"({"event_name":"numbrawl-spend","max_credits_allowed":0,"credits":-50})"},
    };
    // Reading a path with [] adds an entry of zero, so tests that prove nothing was asked use
    // empty() or count() instead.
    std::map<std::string, int> asked;
};

TEST_F(TokenEventsManagerTest, StartUpFetchesTheScoreMaxTheReferralAmountsAndThePrices) {
    Start();
    EXPECT_EQ(events.ScoreEvent().max_credits_allowed, 40);
    EXPECT_EQ(events.UserReferredTokenAmount(), 25);
    EXPECT_EQ(events.UserRefersOthersTokenAmount(), 50);
    EXPECT_EQ(events.GetSpendEventAmount(0), 50);
    EXPECT_EQ(events.GetSpendEventName(0), "numbrawl-spend");
    // An index past the last spend event gives an empty name and a price of 0 instead of failing.
    EXPECT_EQ(events.GetSpendEventName(1), "");
    EXPECT_EQ(events.GetSpendEventAmount(1), 0);
    EXPECT_EQ(asked["/event/numbrawl-score"], 1);
    EXPECT_EQ(asked["/event/numbrawl-spend"], 1);
    // The start-up step ended: the sequence went on to the ad step.
    EXPECT_TRUE(rig.log.Has("ads.Initialize"));
}

// A start-up step must end whatever becomes of its calls, or the sequence stops there.
TEST_F(TokenEventsManagerTest, EventCallsRefusedBeforeSendingStillEndTheStartUpStep) {
    // Without user data the requester refuses the calls before they reach the transport, so no
    // reply ever arrives to end the step.
    rig.parts.webRequester->SetUserData(nullptr);
    Start();
    EXPECT_TRUE(asked.empty()) << "nothing went out";
    EXPECT_TRUE(rig.log.Has("ads.Initialize"));
}

TEST_F(TokenEventsManagerTest, PricesNeverFetchedAreAskedForAtMostTwiceEach) {
    // A price of 0 counts as not fetched and is asked for again. Two named events at two requests
    // each make 4; the empty name between them adds none.
    replies["/event/numbrawl-spend"] =
        R"({"event_name":"numbrawl-spend","max_credits_allowed":0,"credits":0})";
    replies["/event/second-spend"] =
        R"({"event_name":"second-spend","max_credits_allowed":0,"credits":0})";
    Start({"numbrawl-spend", "", "second-spend"});
    EXPECT_EQ(events.SpendEventAskCount(), 4);
    EXPECT_EQ(asked["/event/numbrawl-spend"] + asked["/event/second-spend"], 4);
    // The start-up step ended: the sequence went on to the ad step.
    EXPECT_TRUE(rig.log.Has("ads.Initialize"));
}

TEST_F(TokenEventsManagerTest, AnUnreadableOrFailedReplyLetsStartUpGoOn) {
    replies["/event/numbrawl-score"] = "not json";
    // With its entry gone, the path is answered with 404, which covers the failed reply beside the
    // unreadable one.
    replies.erase("/info/events");
    Start();
    EXPECT_EQ(events.ScoreEvent().max_credits_allowed, 0);
    // The start-up step ended: the sequence went on to the ad step.
    EXPECT_TRUE(rig.log.Has("ads.Initialize"));
    // The table would still answer -50 for this event, yet its price stays 0 after the failures
    // before it.
    EXPECT_EQ(events.GetSpendEventAmount(0), 0);
}

// A balance equal to the price is enough: 50 pays a price of 50, and 49 does not.
TEST_F(TokenEventsManagerTest, CanAffordComparesTheBalanceWithThePrice) {
    Start();
    TokenValueData balance;
    balance.current_credit = 50;
    rig.user.SetUserData(balance);
    EXPECT_TRUE(events.CanAfford(0));
    balance.current_credit = 49;
    rig.user.SetUserData(balance);
    EXPECT_FALSE(events.CanAfford(0));
    rig.BecomeGuest();
    EXPECT_FALSE(events.CanAfford(0));
}

TEST_F(TokenEventsManagerTest, AGuestFetchesNothing) {
    events.InitializeMainEvents(rig.parts.restAPI, "numbrawl-score", "", {"numbrawl-spend"});
    rig.BecomeGuest();
    events.CheckForNeededEventData();
    rig.Step(5);
    // The platform may ask for other paths, so only those that begin with "/event" are ruled out
    // here, and the amounts path after the loop.
    for (const auto& [path, count] : asked)
        EXPECT_EQ(path.rfind("/event", 0), std::string::npos) << path;
    EXPECT_EQ(asked.count("/info/events"), 0u);
}

// A reply that cannot be used is logged, asked for once only, and lets start-up go on.
struct EventReplyCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must differ from the other rows.
    std::string name;
    std::string path;
    std::string body;
    std::string logLine;  // the start of the line that reports it; "" for none

    // GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
    friend void PrintTo(const EventReplyCase& c, std::ostream* os) { *os << c.name; }
};

class EventReplyTable : public TokenEventsManagerTest,
                        public ::testing::WithParamInterface<EventReplyCase> {};

TEST_P(EventReplyTable, AnUnusableReplyIsAskedForOnceAndStartUpGoesOn) {
    const EventReplyCase& c = GetParam();
    replies[c.path] = c.body;
    // Has to exist before Start, or the lines logged during start-up would be missed.
    LogCapture logs;
    Start();
    EXPECT_EQ(asked[c.path], 1);
    // The start-up step ended: the sequence went on to the ad step.
    EXPECT_TRUE(rig.log.Has("ads.Initialize"));
    if (!c.logLine.empty()) {
        const auto lines = logs.Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            // The line must go on after the prefix, so an error reported without any detail fails
            // the test.
            return line.rfind(c.logLine, 0) == 0 && line.size() > c.logLine.size();
        })) << c.logLine;
    }
}

// The two rows without a log line are readable JSON objects that lack the right event name, and
// their log is not checked. "[1,2]" is valid JSON too, but it is not an object and is reported
// like broken text.
INSTANTIATE_TEST_SUITE_P(
    Replies, EventReplyTable,
    ::testing::Values(
        EventReplyCase{"ScoreEventEmpty", "/event/numbrawl-score", "",
                       "OnGetEventDataSuccess Error = "},
        EventReplyCase{"ScoreEventNotJson", "/event/numbrawl-score", "not json",
                       "OnGetEventDataSuccess Error = "},
        EventReplyCase{"ScoreEventWithoutName", "/event/numbrawl-score", "{}", ""},
        EventReplyCase{"ScoreEventOfAnotherEvent", "/event/numbrawl-score",
                       R"({"event_name":"other-event","max_credits_allowed":40,"credits":0})", ""},
        EventReplyCase{"SpendEventNotJson", "/event/numbrawl-spend", "[1,2]",
                       "OnGetEventDataSuccess Error = "},
        EventReplyCase{"AmountsEmpty", "/info/events", "", "OnPlatformEventDataSuccess Error = "},
        EventReplyCase{"AmountsNotJson", "/info/events",
                       "{\"user_was_referred\":", "OnPlatformEventDataSuccess Error = "}),
    [](const auto& p) { return p.param.name; });

// The price is the negated credits of the spend event, within 32 bits.
struct PriceCase {
    std::string name;
    // Kept as text because it is pasted into the reply as it stands, so the manager reads the
    // number from JSON.
    std::string credits;
    int32_t price;

    friend void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }
};

class PriceTable : public TokenEventsManagerTest,
                   public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PriceTable, ThePriceIsTheNegatedCredits) {
    const PriceCase& c = GetParam();
    replies["/event/numbrawl-spend"] =
        R"({"event_name":"numbrawl-spend","max_credits_allowed":0,"credits":)" + c.credits + "}";
    Start();
    EXPECT_EQ(events.GetSpendEventAmount(0), c.price);
}

// Negating -2147483648 would give 2147483648, one more than 32 bits can hold, so the price stops
// at 2147483647. Positive credits are not cut to zero: 25 becomes -25.
INSTANTIATE_TEST_SUITE_P(Prices, PriceTable,
                         ::testing::Values(PriceCase{"Fifty", "-50", 50},
                                           PriceCase{"Lowest", "-2147483648", 2147483647},
                                           PriceCase{"Positive", "25", -25}),
                         [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace kavo::testing
