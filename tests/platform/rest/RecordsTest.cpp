/*
 * Fixes the JSON form of the REST records in both directions without a client or a transport.
 * Request bodies are written from C++ records and compared character by character, so key names,
 * key order and number format all count. Response bodies are read from literal text into
 * default-constructed records, and selected fields are compared afterwards. The reading tests also
 * mark the limits of the reader: what it skips, what it rejects and what it leaves unset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/JsonRecordReader.h"
#include "engine/services/JsonRecordWriter.h"
#include "platform/rest/AddTokenFailedData.h"
#include "platform/rest/AddTokensData.h"
#include "platform/rest/ClaimStreakBody.h"
#include "platform/rest/ConversionsAndPayoutsTransactionsData.h"
#include "platform/rest/CreditConvertBody.h"
#include "platform/rest/CrossPromoAdData.h"
#include "platform/rest/CurrencyResponseData.h"
#include "platform/rest/EventAmountsData.h"
#include "platform/rest/EventTokenData.h"
#include "platform/rest/ProductInfo.h"
#include "platform/rest/RequestCashPayoutBody.h"
#include "platform/rest/RequestIOTAPayoutBody.h"
#include "platform/rest/RequestLoginBody.h"
#include "platform/rest/SendFriendReferralBody.h"
#include "platform/rest/SpendTokensData.h"
#include "platform/rest/SystemStatusData.h"
#include "platform/rest/UpdateAcceptPolicyVersionBody.h"
#include "platform/rest/UpdateUserCashEmailBody.h"
#include "platform/rest/UpdateUserDefaultCurrencyBody.h"
#include "platform/rest/UpdateUserIOTAAddressBody.h"
#include "platform/rest/UserStreakData.h"

namespace kavo {
namespace {

using engine::JsonRecordReader;
using engine::JsonRecordWriter;

// Request bodies: keys in record order, no white space, texts never null.
TEST(RequestRecords, WrittenInOrderWithEmptyTextsAsEmptyStrings) {
    // Nothing is set here, so this shows that an unset text is written as "" and that its key is
    // not left out.
    EXPECT_EQ(JsonRecordWriter::Write(RequestLoginBody{}), R"({"productName":"","deviceId":""})");
    // The same for numbers: an unset number is written as 0, not dropped.
    EXPECT_EQ(JsonRecordWriter::Write(AddTokensData{}),
              R"({"num":0,"productName":"","gameName":"","eventName":"","gamePlayId":"",)"
              R"("gamePlayTime":0,"score":0})");
    // The values are assigned by position. Swapping two text fields in the record would still
    // compile, and the distinct values "p", "g", "e" and "id" make such a swap show up.
    EXPECT_EQ(JsonRecordWriter::Write(SpendTokensData{"p", "g", "e", "id", 0, 1}),
              R"({"productName":"p","gameName":"g","eventName":"e","gamePlayId":"id",)"
              R"("gamePlayTime":0,"score":1})");
    // Small rates are written as plain decimals: 2e-7 must come out as 0.0000002 and not in
    // exponent form.
    EXPECT_EQ(JsonRecordWriter::Write(CreditConvertBody{5000, "p", "iota", 0.0001, 2e-7}),
              R"({"num":5000,"productName":"p","currency":"iota","kavo_credit_value_usd":0.0001,)"
              R"("iota_token_value_usd":0.0000002})");
    EXPECT_EQ(JsonRecordWriter::Write(UpdateUserIOTAAddressBody{"ADDR"}),
              R"({"iota_address":"ADDR"})");
    EXPECT_EQ(JsonRecordWriter::Write(UpdateUserCashEmailBody{}), R"({"cash_email":""})");
    EXPECT_EQ(JsonRecordWriter::Write(UpdateUserDefaultCurrencyBody{"usd"}),
              R"({"default_currency":"usd"})");
    EXPECT_EQ(JsonRecordWriter::Write(UpdateAcceptPolicyVersionBody{1}),
              R"({"policy_version_accepted":1})");
    EXPECT_EQ(JsonRecordWriter::Write(RequestCashPayoutBody{10, "p", "usd", "a@b.c"}),
              R"({"amount":10,"productName":"p","currency":"usd","cash_email":"a@b.c"})");
    // Unlike the cash payout above, this body has no cash_email key at all, not even an empty one.
    EXPECT_EQ(JsonRecordWriter::Write(RequestIOTAPayoutBody{106500, "p", "iota"}),
              R"({"amount":106500,"productName":"p","currency":"iota"})");
    EXPECT_EQ(JsonRecordWriter::Write(SendFriendReferralBody{"abcd-efgh", "p", "g"}),
              R"({"refCode":"abcd-efgh","productName":"p","gameName":"g"})");
    EXPECT_EQ(JsonRecordWriter::Write(ClaimStreakBody{"p", "c"}),
              R"({"productName":"p","claimId":"c"})");
    // A vector becomes a JSON array, and a single element keeps its brackets. In the initialiser
    // the outer braces are the vector and the inner ones the record.
    EXPECT_EQ(JsonRecordWriter::Write(std::vector<AddTokensData>{{1, "p", "g", "ad", "id", 3, 1}}),
              R"([{"num":1,"productName":"p","gameName":"g","eventName":"ad","gamePlayId":"id",)"
              R"("gamePlayTime":3,"score":1}])");
}

TEST(ResponseRecords, ProductInfoKeepsItsPotDatesAsText) {
    ProductInfo info;
    ASSERT_TRUE(JsonRecordReader::Read(
        R"({"score_event_factor":0.5,"version_android":"1.0.0","time":"x","pot":)"
        R"({"start_date":"2024-07-04T15:05:09.000Z","end_date":"not a date","total_pot":3}})",
        info));
    // 0.5 is exact in binary, and the comparison allows for the rounding of a float in any case.
    EXPECT_FLOAT_EQ(info.score_event_factor, 0.5f);
    EXPECT_EQ(info.pot.start_date, "2024-07-04T15:05:09.000Z");
    // Text that is no date still reads, because these fields are strings. Whoever uses them has to
    // parse them and deal with a failure there.
    EXPECT_EQ(info.pot.end_date, "not a date");
    EXPECT_EQ(info.pot.total_pot, 3);
}

TEST(ResponseRecords, FailureBodiesAndSmallRecordsRead) {
    AddTokenFailedData failed;
    ASSERT_TRUE(JsonRecordReader::Read(
        R"({"error":{"code":"credit_earning_inactive","message":"{'en': 'Paused.'}"}})", failed));
    EXPECT_EQ(failed.error.code, "credit_earning_inactive");
    // The message is an ordinary JSON string that happens to look like an object with single
    // quotes. It is kept as it is; the reader does not look inside.
    EXPECT_EQ(failed.error.message, "{'en': 'Paused.'}");

    std::vector<CurrencyResponseData> currencies;
    ASSERT_TRUE(JsonRecordReader::Read(
        R"([{"currency_name":"iota","min_withdraw_amount":106500,"active":true}])", currencies));
    // Stops the test here if the count is wrong, since the next line would otherwise index an
    // empty vector.
    ASSERT_EQ(currencies.size(), 1u);
    EXPECT_TRUE(currencies[0].active);

    SystemStatusData status;
    // The whole read fails, so null is not taken to mean zero or "keep the default".
    EXPECT_FALSE(JsonRecordReader::Read(R"({"credit_earning_active":null})", status))
        << "a JSON null in a number does not read";
    EventTokenData event;
    ASSERT_TRUE(JsonRecordReader::Read(R"({"EVENT_NAME":"score","credits":-50})", event));
    EXPECT_EQ(event.event_name, "score") << "keys match without regard to case";
    // Credits may be negative; the sign survives the read.
    EXPECT_EQ(event.credits, -50);
    EventAmountsData amounts;
    // The record takes its known key while "extra", an array, is passed over. The back end can add
    // keys without breaking the read.
    ASSERT_TRUE(JsonRecordReader::Read(R"({"user_was_referred":500,"extra":[1,2]})", amounts));
    EXPECT_EQ(amounts.user_was_referred, 500);
    std::vector<CrossPromoAdData> promo;
    ASSERT_TRUE(JsonRecordReader::Read(R"([{"product_id":2,"android_app_url":"com.x.y"}])", promo));
    // The bounds-checked at() throws if the array read as empty, where plain indexing would be
    // undefined.
    EXPECT_EQ(promo.at(0).android_app_url, "com.x.y");
}

TEST(ResponseRecords, TransactionPageAndStreaks) {
    ConversionsAndPayoutsTransactionsData page;
    ASSERT_TRUE(JsonRecordReader::Read(
        R"({"count":1,"records":[{"payout_id":"p1","iota_value":7,)"
        R"("created":"2024-07-04T15:05:09.123Z","last_update":"2024-07-04T15:05:09Z"}]})",
        page));
    ASSERT_EQ(page.records.size(), 1u);
    // Here the field is a time and not a text, so writing it back in the same form shows that the
    // milliseconds were read as well.
    EXPECT_EQ(page.records[0].created.ToIsoString(), "2024-07-04T15:05:09.123Z");
    // The read as a whole succeeded above: a date in the wrong form leaves its own field unset and
    // does not cost the rest of the page.
    EXPECT_TRUE(page.records[0].last_update.IsEmpty()) << "no milliseconds: unset";

    UserStreakData streak;
    ASSERT_TRUE(JsonRecordReader::Read(
        R"({"product_name":"numbrawl-1","streak_length":3,"next_available_streak_rewards":[10,20]})",
        streak));
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(streak.next_available_streak_rewards, (std::vector<int32_t>{10, 20}));
}

}  // namespace
}  // namespace kavo
