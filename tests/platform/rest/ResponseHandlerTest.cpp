/*
 * Follows reply bodies from the requester's success entry point through the response handler to
 * the recorded collaborators and the account record. Most tests deal with transaction pages: when
 * paging goes on, how a record is converted, and when a fresh IOTA payout restarts the paging. The
 * others feed in streak lists and user records that are partly or wholly unreadable. A fixture
 * builds the rig with a clock fixed at a known moment, because the age of a payout is measured
 * against it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "RestRig.h"
#include "engine/core/Log.h"
#include "engine/services/Culture.h"
#include "engine/services/FakeHttpTransport.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;

// One transaction record as the back end writes it; `created` as given.
std::string Record(int i, std::string_view created, std::string_view iotaAddress = "",
                   std::string_view messageId = "m") {
    // The address and the message id decide whether a payout counts as in progress: an address
    // with an empty message id does. The index goes into payout_id alone, "p0" for 0. The
    // arguments are inserted without escaping, so they must not hold quotes or backslashes.
    return R"({"payout_id":"p)" + std::to_string(i) +
           R"(","user_id":7,"product_id":1,"cash_amount":10,"cash_email":"a@b.co","iota_amount":0,)"
           R"("iota_address":")" +
           std::string(iotaAddress) +
           R"(","currency_type":1,"cash_opening_balance":12.5,"iota_opening_balance":3,"status":-1,)"
           R"("iota_message_id":")" +
           std::string(messageId) + R"(","message_url":"https://ledger/x","created":")" +
           std::string(created) +
           R"(","last_update":"","type":"payout","credit_conversion_id":"","credits":4000,)"
           R"("credit_conversion_rate":0.0001,"cash_value":0.4,"iota_value":123,"conversion_type":1})";
}

// "count" is always 99, whatever the number of records. Paging that followed it would treat pages
// of nine and ten alike, so the tests show that the length of the array decides.
std::string Page(int count, std::string_view created = "2024-07-04T15:05:09.000Z") {
    std::string records;
    for (int i = 0; i < count; ++i) {
        // The comma goes before each record but the first, since JSON allows none after the last.
        if (i > 0)
            records += ",";
        records += Record(i, created);
    }
    return R"({"count":99,"records":[)" + records + "]}";
}

class ResponseHandlerTest : public ::testing::Test {
  protected:
    ResponseHandlerTest() {
        // The echo is a static switch shared by the whole test program, so the destructor turns it
        // on again.
        engine::Log::SetConsoleEcho(false);
        testing::RestRig::Options options;
        options.base = "https://api.example.com/v1";
        // The rig gets a plain pointer to the fixture's transport, which therefore has to outlive
        // it.
        options.transport = &transport_;
        rig_ = std::make_unique<testing::RestRig>(std::move(options));
        rig_->SignInMember();
        // 2024-07-04T15:05:19Z, two hours east of UTC.
        rig_->clock.Set(engine::UtcTime(std::chrono::seconds(1'720'105'519)));
        // Makes local and UTC times differ, so a mix-up of the two shows: 15:05:09 UTC is 17:05:09
        // here.
        rig_->clock.SetLocalOffset(2h);
    }
    ~ResponseHandlerTest() override { engine::Log::SetConsoleEcho(true); }

    void Transactions(const std::string& body) {
        // Enters where a finished request would report its success. Nothing is sent, so the
        // transport needs no script.
        rig_->requester->OnCallSucceed(REST::GET_TRANSACTIONS_LIST, body);
    }
    size_t Resets() const {
        // Counts since the call list was last cleared, not since the last page.
        return rig_->fakes.CallsStartingWith("balance.ResetNextTransactionRequestIndex").size();
    }

    // Declared before the rig, so it is destroyed after it; the rig still holds its address until
    // then.
    engine::FakeHttpTransport transport_;
    std::unique_ptr<testing::RestRig> rig_;
};

TEST_F(ResponseHandlerTest, APageOfTenKeepsPagingAndNineStopsIt) {
    // Ten records are a full page, so more may follow. Nine are a short page and therefore the
    // last.
    Transactions(Page(10));
    EXPECT_TRUE(rig_->api->CanRequestConversionAndPayoutList);
    EXPECT_EQ(rig_->fakes.transactions.size(), 10u);
    EXPECT_EQ(rig_->fakes.transactions[9].payoutID, "p9") << "in array order";

    Transactions(Page(9));
    EXPECT_FALSE(rig_->api->CanRequestConversionAndPayoutList);
    EXPECT_EQ(rig_->fakes.transactions.size(), 19u);

    // Raised again by hand, because the page of nine has already lowered it. Otherwise the check
    // after the empty page would pass without that page doing anything.
    rig_->api->CanRequestConversionAndPayoutList = true;
    Transactions(R"({"count":0,"records":[]})");
    EXPECT_FALSE(rig_->api->CanRequestConversionAndPayoutList) << "an empty page is a short one";
    EXPECT_EQ(rig_->fakes.calls.back(), "panels.UpdateUIWithNewNumbers");
}

TEST_F(ResponseHandlerTest, ATransactionTakesEveryFieldItShows) {
    engine::Culture culture("en-US");
    // Has to be set before the page arrives: the fake keeps a copy of the finished transaction, so
    // its time text cannot be filled in later.
    rig_->handler->SetCulture(&culture);
    Transactions(Page(1));
    // An assertion and not an expectation, because the next line takes a reference to the first
    // element.
    ASSERT_EQ(rig_->fakes.transactions.size(), 1u);
    const TransactionData& t = rig_->fakes.transactions[0];
    EXPECT_EQ(t.cashAmnt, 10);
    EXPECT_EQ(t.cashEmail, "a@b.co");
    EXPECT_EQ(t.currencyType, 1);
    EXPECT_EQ(t.cashOpeningBalance, 12.5);
    EXPECT_EQ(t.iotaOpeningBalance, 3);
    EXPECT_EQ(t.iotaMessageID, "m");
    EXPECT_EQ(t.iotaMessageUrl, "https://ledger/x");
    EXPECT_EQ(t.transactionType, "payout");
    EXPECT_EQ(t.payoutStatus, -1);
    EXPECT_EQ(t.payoutID, "p0");
    EXPECT_EQ(t.credits, 4000);
    // Compared without tolerance: the reader has to produce the same double the compiler makes of
    // this literal.
    EXPECT_EQ(t.creditConversionRate, 0.0001);
    EXPECT_EQ(t.creditsCashValue, 0.4);
    EXPECT_EQ(t.creditsIOTAValue, 123);
    EXPECT_EQ(t.conversionType, 1);
    EXPECT_EQ(t.transactionUTCTime.ToIsoString(), "2024-07-04T15:05:09.000Z");
    EXPECT_EQ(t.transactionTime.ToIsoString(), "2024-07-04T17:05:09.000Z") << "local time";
    // Compares the start of the text only, 17:05 being 5:05 on a twelve-hour clock. What follows
    // the minutes is left open, and the full text is printed on failure.
    EXPECT_EQ(t.transactionTimeStr.rfind("July 4, 2024 5:05", 0), 0u) << t.transactionTimeStr;
}

TEST_F(ResponseHandlerTest, ACreatedTextWithoutMillisecondsKeepsNoTime) {
    engine::Culture culture("en-US");
    rig_->handler->SetCulture(&culture);
    // A payout in progress (address, no message id) created a moment ago, but unreadable.
    Transactions(R"({"count":1,"records":[)" + Record(0, "2024-07-04T15:05:18Z", "ADDR", "") +
                 "]}");
    // The record is still handed over; a date that does not read costs the times and nothing else.
    ASSERT_EQ(rig_->fakes.transactions.size(), 1u);
    EXPECT_TRUE(rig_->fakes.transactions[0].transactionTime.IsEmpty());
    EXPECT_TRUE(rig_->fakes.transactions[0].transactionUTCTime.IsEmpty());
    // A culture is set in this test, so the empty text comes from the missing time and not from a
    // missing culture.
    EXPECT_EQ(rig_->fakes.transactions[0].transactionTimeStr, "");
    // The record is one second old by the clock, so a readable date would have caused a refresh.
    EXPECT_EQ(Resets(), 0u) << "no readable time, no refresh";
}

TEST_F(ResponseHandlerTest, AnIOTAPayoutInProgressRestartsThePagingOnlyWhileItIsFresh) {
    // created 9 s before now: still in progress.
    Transactions(R"({"count":2,"records":[)" + Record(0, "2024-07-04T15:05:10.000Z", "ADDR", "") +
                 "," + Record(1, "2024-07-04T15:05:10.000Z") + "]}");
    // Both records are 9 s old, but the second has no address and is not an IOTA payout in
    // progress, so the first alone causes the reset.
    EXPECT_EQ(Resets(), 1u);
    // The refresh comes after every record was handed over.
    auto calls = rig_->fakes.CallsStartingWith("balance.");
    // The filter on "balance." leaves out the screen refresh, so the last entry shows the order
    // among the balance calls.
    EXPECT_EQ(calls.back(), "balance.ResetNextTransactionRequestIndex");
    EXPECT_EQ(rig_->fakes.transactions.size(), 2u);

    // Sets the count of resets back to zero. The transactions are kept and go on growing.
    rig_->fakes.calls.clear();
    // Exactly 10 s old, or carrying its message id: no refresh.
    Transactions(R"({"count":2,"records":[)" + Record(0, "2024-07-04T15:05:09.000Z", "ADDR", "") +
                 "," + Record(1, "2024-07-04T15:05:18.000Z", "ADDR", "msg") + "]}");
    // The first record is 19 - 9 = 10 s old, and the limit itself no longer counts as fresh. The
    // second is 1 s old, but its message id shows that the payout has gone through.
    EXPECT_EQ(Resets(), 0u);
}

TEST_F(ResponseHandlerTest, DatesFarBeyondTheSystemClockAreStillCompared) {
    // The system clock ends in 2262; a record's date may lie far past it.
    Transactions(R"({"count":1,"records":[)" + Record(0, "8166-07-04T15:05:09.000Z", "ADDR", "") +
                 "]}");
    ASSERT_EQ(rig_->fakes.transactions.size(), 1u);
    EXPECT_EQ(rig_->fakes.transactions[0].transactionUTCTime.ToIsoString(),
              "8166-07-04T15:05:09.000Z");
    // The age is negative and so below ten seconds. Converting the date to a system clock with
    // 64-bit nanoseconds would overflow instead and could give either answer.
    EXPECT_EQ(Resets(), 1u) << "a payout dated in the future still counts as in progress";
}

TEST_F(ResponseHandlerTest, AnUnreadablePageHandsNothingOverButRefreshesTheScreen) {
    // Valid JSON, but a null in a number makes the page unreadable, just like the two bodies that
    // follow.
    Transactions(R"({"count":1,"records":[{"status":null}]})");
    Transactions("not json");
    Transactions("");
    EXPECT_TRUE(rig_->fakes.transactions.empty());
    // An unreadable page is not a short page: paging stays possible, where an empty but readable
    // array would end it.
    EXPECT_TRUE(rig_->api->CanRequestConversionAndPayoutList);
    // One refresh for each of the three bodies and no balance call at all. The parentheses select
    // the constructor that repeats a value.
    EXPECT_EQ(rig_->fakes.calls, (std::vector<std::string>(3, "panels.UpdateUIWithNewNumbers")));
}

TEST_F(ResponseHandlerTest, AStreaksArrayWithOneBadElementKeepsTheOthersInOrder) {
    rig_->requester->OnCallSucceed(
        REST::GET_USER_STREAKS,
        R"([{"product_name":"numbrawl-1","icon_url":"https://x/numbrawl.jpg","streak_length":3,)"
        R"("next_reward_available":true,"user_has_pending_reward":true,)"
        R"("user_pending_reward_amount":30,"next_available_streak_rewards":[40,50]},)"
        R"({"product_name":"broken-2","streak_length":null},)"
        R"(7,)"
        R"({"product_name":"other-3","extra":{"deep":[1,{"x":2}]}}])");
    // The second element has a null length and the third is a bare number, so two of the four are
    // left. The elements are judged one by one, unlike the records of a transaction page, where
    // one bad record loses all.
    ASSERT_EQ(rig_->fakes.streakItems.size(), 2u);
    const auto& first = rig_->fakes.streakItems[0];
    EXPECT_EQ(first.Name, "numbrawl-1");
    EXPECT_EQ(first.IconUrl, "https://x/numbrawl.jpg");
    EXPECT_EQ(first.Length, 3);
    EXPECT_TRUE(first.NextRewardAvailable);
    EXPECT_TRUE(first.HasPendingReward);
    EXPECT_EQ(first.PendingRewardAmount, 30);
    EXPECT_EQ(first.NextRewards, (std::vector<int32_t>{40, 50}));
    EXPECT_EQ(first.AppIndex, 0);
    EXPECT_FALSE(first.IsEmpty);
    EXPECT_FALSE(first.IsClaimed);
    // The fourth element of the body moves up to index 1: dropped elements leave no gap. Its
    // unknown nested key is passed over.
    EXPECT_EQ(rig_->fakes.streakItems[1].Name, "other-3");
    // The inventory is initialised first and then updated once with the whole list, not once per
    // item.
    EXPECT_EQ(rig_->fakes.calls,
              (std::vector<std::string>{"streaks.Initialize", "streaks.UpdateInventory:2"}));
}

TEST_F(ResponseHandlerTest, StreakBodiesThatYieldNothingLeaveTheInventoryAlone) {
    // A lone object instead of an array, arrays without a usable element, text that is not JSON,
    // and a long run of brackets that are never closed. The last one makes sure that deep nesting
    // ends in a failed read and not in an exhausted stack.
    for (const char* body :
         {R"({"product_name":"numbrawl-1"})", "[]", "[1,2]", "[{\"streak_length\":\"3\"}]", "nope",
          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]"}) {
        rig_->requester->OnCallSucceed(REST::GET_USER_STREAKS, body);
    }
    // Not even Initialize was called, so an inventory filled earlier is kept as it was.
    EXPECT_TRUE(rig_->fakes.calls.empty());
    // Without an inventory, a body that would read well is dropped quietly instead of being passed
    // through a null pointer.
    rig_->handler->SetStreaksInventory(nullptr);
    rig_->requester->OnCallSucceed(REST::GET_USER_STREAKS, R"([{"product_name":"numbrawl-1"}])");
    EXPECT_TRUE(rig_->fakes.calls.empty());
}

TEST_F(ResponseHandlerTest, AUserRecordThatDoesNotReadTakesTheFailurePath) {
    // Gives the account known values, 7 as the user id and 321 as the tokens, so that a partial
    // update would show.
    rig_->user.SetUserData(UserData{7, "player@example.com", "", 0.0, 0, "", "", 0, 0, 1, 321, 1});
    // The valid user_id comes before the null, so this also catches a reader that writes straight
    // into the account: the id must stay 7 and not become 8.
    rig_->requester->OnCallSucceed(REST::GET_USER_DATA, R"({"user_id":8,"current_credit":null})");
    EXPECT_EQ(rig_->user.UserID(), 7);
    EXPECT_EQ(rig_->user.CurrentTokens(), 321);
    // The request itself succeeded, yet the failure event is raised and the screen is not
    // refreshed.
    EXPECT_EQ(rig_->fakes.calls, (std::vector<std::string>{"events.OnGetUserDataFailure"}));
}

}  // namespace
}  // namespace kavo
