/*
 * Fixes the JSON conventions of the record reader and writer, mostly through two tables of cases
 * run over one record type with many kinds of field. A record lists its keys and members in
 * JsonFields; the reader matches keys against that list and the writer follows its order. Reading
 * cases check the filled record or a part of the error, while writing cases compare the whole
 * text. Separate tests cover top-level arrays, keys that differ only in case, a round trip through
 * both classes, and the ISO date form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/JsonRecordReader.h"
#include "engine/services/JsonRecordWriter.h"

namespace engine {
namespace {

struct Inner {
    int32_t code = 0;
    std::string message;

    // Ties each JSON key to the member it fills. A member that is not listed here is neither read
    // nor written.
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("code", &Inner::code), JsonField("message", &Inner::message)};
    }
    bool operator==(const Inner&) const = default;
};

// The record both tables work on, with numbers, a flag, text, a date, a nested record and arrays
// in one place.
struct Sample {
    int32_t count = 0;
    int64_t credits = 0;
    float factor = 0;
    double balance = 0;
    bool active = false;
    std::string email;
    DateTime created;
    Inner error;
    std::vector<Inner> records;
    std::vector<int32_t> rewards;
    int32_t keptDefault = 7;  // a default other than zero, to see that missing keys keep it

    // The writer puts the keys out in this order, so moving an entry changes the texts expected in
    // kWriteCases and kDefaultTail.
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("count", &Sample::count),
                          JsonField("credits", &Sample::credits),
                          JsonField("factor", &Sample::factor),
                          JsonField("balance", &Sample::balance),
                          JsonField("active", &Sample::active),
                          JsonField("email", &Sample::email),
                          JsonField("created", &Sample::created),
                          JsonField("error", &Sample::error),
                          JsonField("records", &Sample::records),
                          JsonField("rewards", &Sample::rewards),
                          JsonField("kept_default", &Sample::keptDefault)};
    }
    // Compares all members, listed in JsonFields or not, and compares floating-point values
    // exactly. The round-trip test relies on this to notice a field that got lost.
    bool operator==(const Sample&) const = default;
};

// Two fields whose names differ only in case: a key goes to its exact twin first.
struct CaseTwins {
    std::string lower;
    std::string capital;
    // The order counts: a key such as "NAME" that matches neither name exactly goes to the first
    // entry, which is lower.
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("name", &CaseTwins::lower),
                          JsonField("Name", &CaseTwins::capital)};
    }
};

// A row that succeeds needs a check; a row that fails passes nullptr for it and gives
// errorMentions. If that were left empty the row would accept any message, since an empty text is
// found in every string.
struct ReadCase {
    const char* name;
    std::string json;
    bool ok;
    std::function<void(const Sample&)> check;  // for successes
    const char* errorMentions = "";            // for failures: a part of the message
};

// GoogleTest finds this overload through the namespace of the type, so a failing case prints its
// name instead of raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonReadConventions : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReadConventions, Holds) {
    const ReadCase& c = GetParam();
    Sample sample;
    sample.count = -99;  // a failed read must leave the target untouched
    Status status = JsonRecordReader::Read(c.json, sample);
    if (!c.ok) {
        ASSERT_FALSE(status) << c.json;
        EXPECT_NE(status.Error().find(c.errorMentions), std::string::npos) << status.Error();
        EXPECT_EQ(sample.count, -99);
        // Rows that fail have no check, and calling an empty std::function throws, so the test
        // must end here for them.
        return;
    }
    ASSERT_TRUE(status) << status.Error();
    c.check(sample);
}

// Successful rows come first, then failing ones. Keys named count inside unknown values must not
// reach the record, so that row expects 1 and not 100 or 2. Text in another date form leaves the
// date unset without an error, but a number in its place is an error. Nesting has a limit even
// below an unknown key: 300 arrays inside each other are refused.
const ReadCase kReadCases[] = {
    {"EveryKindByExactKey",
     R"({"count":3,"credits":9007199254740993,"factor":0.25,"balance":12.75,"active":true,)"
     R"("email":"a@b.co","created":"2024-07-04T15:05:09.123Z","error":{"code":4,"message":"m"},)"
     R"("records":[{"code":1},{"code":2,"message":"two"}],"rewards":[10,20,30],"kept_default":1})",
     true,
     [](const Sample& s) {
         EXPECT_EQ(s.count, 3);
         // This is 2^53 + 1, which a double cannot hold. Reading it by way of a double would give
         // 9007199254740992.
         EXPECT_EQ(s.credits, 9007199254740993);
         // 0.25 and 12.75 have exact binary forms, so comparing for equality is sound.
         EXPECT_EQ(s.factor, 0.25f);
         EXPECT_EQ(s.balance, 12.75);
         EXPECT_TRUE(s.active);
         EXPECT_EQ(s.email, "a@b.co");
         EXPECT_EQ(s.created, DateTime::FromParts(2024, 7, 4, 15, 5, 9, 123));
         EXPECT_EQ(s.error, (Inner{4, "m"}));
         EXPECT_EQ(s.records, (std::vector<Inner>{{1, ""}, {2, "two"}}));
         EXPECT_EQ(s.rewards, (std::vector<int32_t>{10, 20, 30}));
         EXPECT_EQ(s.keptDefault, 1);
     }},
    {"KeysMatchWithoutRegardToCase", R"({"COUNT":5,"Email":"x","ERROR":{"Code":2}})", true,
     [](const Sample& s) {
         // Case is ignored inside nested records too, as "Code" within "ERROR" shows.
         EXPECT_EQ(s.count, 5);
         EXPECT_EQ(s.email, "x");
         EXPECT_EQ(s.error.code, 2);
     }},
    {"UnknownKeysAreIgnoredWhateverTheyHold",
     R"({"extra":{"count":100,"deep":[1,[2,{"x":null}]]},"count":1,"more":[{"count":2}],"n":null})",
     true, [](const Sample& s) { EXPECT_EQ(s.count, 1); }},
    {"MissingKeysLeaveDefaults", R"({})", true,
     [](const Sample& s) {
         // The target held -99 before the read, so zero here shows that a successful read starts
         // from a fresh record and does not keep the target's old values.
         EXPECT_EQ(s.count, 0);
         EXPECT_EQ(s.keptDefault, 7);
         EXPECT_TRUE(s.email.empty());
         EXPECT_TRUE(s.created.IsEmpty());
         EXPECT_TRUE(s.records.empty());
     }},
    {"LastOfARepeatedKeyWins", R"({"count":1,"COUNT":2,"count":3})", true,
     [](const Sample& s) { EXPECT_EQ(s.count, 3); }},
    {"NullTextIsEmptyAndNullDateRecordArrayKeepDefaults",
     R"({"email":null,"created":null,"error":null,"records":null,"rewards":null})", true,
     [](const Sample& s) {
         // Null is accepted for text, dates, records and arrays. For numbers and flags it is an
         // error, as the failing rows show.
         EXPECT_EQ(s.email, "");
         EXPECT_TRUE(s.created.IsEmpty());
         EXPECT_EQ(s.error, Inner{});
         EXPECT_TRUE(s.records.empty());
     }},
    {"WholeNumbersMayBeWrittenAsFloats", R"({"count":5.0,"credits":1e3,"balance":3})", true,
     [](const Sample& s) {
         // The value decides, not the spelling: 5.0 becomes 5 and 1e3 becomes 1000, while 5.5 has
         // a fraction and is refused further down.
         EXPECT_EQ(s.count, 5);
         EXPECT_EQ(s.credits, 1000);
         EXPECT_EQ(s.balance, 3.0);
     }},
    {"RangeEdgesAreAccepted",
     R"({"count":-2147483648,"credits":9223372036854775807,"factor":-3.4e38})", true,
     [](const Sample& s) {
         // The lowest int32 and the highest int64 still fit. One more than the latter,
         // 9223372036854775808, is refused below as out of range.
         EXPECT_EQ(s.count, std::numeric_limits<int32_t>::min());
         EXPECT_EQ(s.credits, std::numeric_limits<int64_t>::max());
         // Just inside the float range, which ends near 3.4028e38; 1e39 is refused below.
         EXPECT_EQ(s.factor, -3.4e38f);
     }},
    {"DateInAnyOtherFormIsLeftUnset", R"({"created":"2024-07-04T15:05:09Z"})", true,
     [](const Sample& s) { EXPECT_TRUE(s.created.IsEmpty()); }},
    {"DateWithImpossibleDayIsLeftUnset", R"({"created":"2023-02-29T00:00:00.000Z"})", true,
     [](const Sample& s) { EXPECT_TRUE(s.created.IsEmpty()); }},
    {"DateWithOffsetIsLeftUnset", R"({"created":"2024-07-04T15:05:09.000+02:00"})", true,
     [](const Sample& s) { EXPECT_TRUE(s.created.IsEmpty()); }},
    {"EscapesBecomeUtf8", R"({"email":"caf\u00e9 \ud83d\ude00 \"q\" \\ \n"})", true,
     [](const Sample& s) { EXPECT_EQ(s.email, "café 😀 \"q\" \\ \n"); }},
    {"WhiteSpaceAroundTokensIsFine", " {\n \"count\" : 2 ,\t\"active\":false } \n", true,
     [](const Sample& s) { EXPECT_EQ(s.count, 2); }},

    {"NullInInt32IsAnError", R"({"count":null})", false, nullptr,
     "count: expected a whole number, found null"},
    {"NullInInt64IsAnError", R"({"credits":null})", false, nullptr, "credits"},
    {"NullInFloatIsAnError", R"({"factor":null})", false, nullptr, "factor"},
    {"NullInDoubleIsAnError", R"({"balance":null})", false, nullptr, "balance"},
    {"NullInBoolIsAnError", R"({"active":null})", false, nullptr, "active: expected true or false"},
    {"NullInsideANestedRecordIsAnError", R"({"records":[{"code":1},{"code":null}]})", false,
     nullptr, "records[1].code"},
    {"FractionInAWholeNumberIsAnError", R"({"count":5.5})", false, nullptr, "count"},
    {"Int32OverflowIsAnError", R"({"count":2147483648})", false, nullptr, "out of range"},
    {"Int64OverflowIsAnError", R"({"credits":9223372036854775808})", false, nullptr,
     "out of range"},
    {"FloatOverflowIsAnError", R"({"factor":1e39})", false, nullptr, "factor"},
    {"TextInANumberIsAnError", R"({"count":"5"})", false, nullptr,
     "count: expected a whole number, found a text"},
    {"NumberInATextIsAnError", R"({"email":5})", false, nullptr, "email: expected a text"},
    {"NumberInABoolIsAnError", R"({"active":1})", false, nullptr, "active"},
    {"ObjectInANumberIsAnError", R"({"count":{}})", false, nullptr, "count"},
    {"ArrayInARecordIsAnError", R"({"error":[]})", false, nullptr, "error: expected an object"},
    {"NumberInADateIsAnError", R"({"created":5})", false, nullptr, "created"},
    {"TopLevelArrayForARecordIsAnError", R"([{"count":1}])", false, nullptr, "expected an object"},
    {"TruncatedTextIsAnError", R"({"count":1)", false, nullptr, "not valid JSON"},
    {"TrailingTextIsAnError", R"({"count":1} x)", false, nullptr, "not valid JSON"},
    {"EmptyTextIsAnError", "", false, nullptr, "not valid JSON"},
    {"InvalidUtf8IsAnError", "{\"email\":\"\xff\"}", false, nullptr, "not valid JSON"},
    {"DeepNestingIsRefused", "{\"x\":" + std::string(300, '[') + std::string(300, ']') + "}", false,
     nullptr, "nested"},
};

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, JsonReadConventions, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(JsonRecordReader, KeyGoesToItsExactTwinBeforeACaseInsensitiveMatch) {
    CaseTwins twins;
    ASSERT_TRUE(
        JsonRecordReader::Read(R"({"Name":"capital","NAME":"first-ci","name":"lower"})", twins));
    EXPECT_EQ(twins.capital, "capital");
    EXPECT_EQ(twins.lower, "lower");  // "NAME" went to the first field, then "name" replaced it

    // Without an exact match the listing order alone decides, so the second field stays empty.
    CaseTwins onlyCi;
    ASSERT_TRUE(JsonRecordReader::Read(R"({"nAmE":"x"})", onlyCi));
    EXPECT_EQ(onlyCi.lower, "x");
    EXPECT_EQ(onlyCi.capital, "");
}

TEST(JsonRecordReader, ReadsATopLevelArrayOfRecords) {
    // Starts with an old item to show that reading replaces the contents and does not append. An
    // element without some key gets that field's default.
    std::vector<Inner> items{{9, "old"}};
    ASSERT_TRUE(JsonRecordReader::Read(R"([{"code":1},{"message":"b"},{}])", items));
    EXPECT_EQ(items, (std::vector<Inner>{{1, ""}, {0, "b"}, {0, ""}}));

    ASSERT_TRUE(JsonRecordReader::Read("[]", items));
    EXPECT_TRUE(items.empty());

    // The second read fails only at its second element, after a good first one. The old item must
    // survive that too, so a half-read array may not show in the target.
    std::vector<Inner> kept{{9, "old"}};
    EXPECT_FALSE(JsonRecordReader::Read(R"({"code":1})", kept));
    EXPECT_FALSE(JsonRecordReader::Read(R"([{"code":1},5])", kept));
    EXPECT_EQ(kept, (std::vector<Inner>{{9, "old"}}));
}

// The setup changes a default Sample, and the expected text covers the whole record, so each row
// also checks the fields it leaves alone.
struct WriteCase {
    const char* name;
    std::function<void(Sample&)> setup;
    std::string expected;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonWriteConventions : public ::testing::TestWithParam<WriteCase> {};

TEST_P(JsonWriteConventions, Holds) {
    Sample sample;
    GetParam().setup(sample);
    // Exact comparison makes key order, missing white space and the form of numbers all part of
    // the convention.
    EXPECT_EQ(JsonRecordWriter::Write(sample), GetParam().expected);
}

// The ending shared by rows that change nothing from created onwards. It must stay above
// kWriteCases, because these variables are initialized in the order of their definitions and the
// table builds its texts from this one.
const std::string kDefaultTail =
    R"("created":"0001-01-01T00:00:00.000Z","error":{"code":0,"message":""},"records":[],)"
    R"("rewards":[],"kept_default":7})";

const WriteCase kWriteCases[] = {
    {"DefaultsInListedOrderWithoutWhiteSpace", [](Sample&) {},
     R"({"count":0,"credits":0,"factor":0,"balance":0,"active":false,"email":"",)" + kDefaultTail},
    {"EveryKind",
     [](Sample& s) {
         s.count = -3;
         s.credits = 9007199254740993;
         // Expected as 0.1, so a float must be written with its own precision. Widened to a double
         // first, it would come out as 0.10000000149011612.
         s.factor = 0.1f;
         s.balance = 12.75;
         s.active = true;
         s.email = "a@b.co";
         // Seven milliseconds must be padded to three digits, giving .007 and not .7.
         s.created = DateTime::FromParts(2024, 7, 4, 15, 5, 9, 7);
         s.error = {4, "m"};
         s.records = {{1, "x"}, {2, ""}};
         s.rewards = {10, 20};
         s.keptDefault = 0;
     },
     R"({"count":-3,"credits":9007199254740993,"factor":0.1,"balance":12.75,"active":true,)"
     R"("email":"a@b.co","created":"2024-07-04T15:05:09.007Z","error":{"code":4,"message":"m"},)"
     R"("records":[{"code":1,"message":"x"},{"code":2,"message":""}],"rewards":[10,20],)"
     R"("kept_default":0})"},
    {"DoublesInPlainDecimalWithoutExponent",
     [](Sample& s) {
         // Shortest forms often switch to an exponent at such sizes. Here 1e-7 must be written as
         // 0.0000001 and 1e21 as a one with 21 zeros.
         s.factor = 1e-7f;
         s.balance = 1e21;
     },
     R"({"count":0,"credits":0,"factor":0.0000001,"balance":1000000000000000000000,)"
     R"("active":false,"email":"",)" +
         kDefaultTail},
    {"SmallAndNegativeDoubles",
     [](Sample& s) {
         s.factor = -2.5f;
         s.balance = 0.00125;
     },
     R"({"count":0,"credits":0,"factor":-2.5,"balance":0.00125,"active":false,"email":"",)" +
         kDefaultTail},
    {"NotFiniteNumbersAreWrittenAsZero",
     [](Sample& s) {
         // JSON has no way to write infinity or NaN, so zero takes their place and such values do
         // not survive a round trip.
         s.factor = std::numeric_limits<float>::infinity();
         s.balance = std::nan("");
     },
     R"({"count":0,"credits":0,"factor":0,"balance":0,"active":false,"email":"",)" + kDefaultTail},
    {"TextsAreEscaped", [](Sample& s) { s.email = "q\"b\\s/\n\t\x01 é 😀"; },
     R"({"count":0,"credits":0,"factor":0,"balance":0,"active":false,)"
     R"("email":"q\"b\\s/\n\t\u0001 é 😀",)" +
         kDefaultTail},
    {"BytesThatAreNotUtf8BecomeReplacementCharacters",
     [](Sample& s) {
         // The literal is split because a hex escape swallows the hex digits after it, and b is
         // one. The byte ff gives one replacement character, and c3 gives one since no
         // continuation byte follows. The last three bytes encode a surrogate, which UTF-8
         // forbids, and give one each. That makes one after a and four after b.
         s.email =
             "a\xff"
             "b\xc3"
             "\xed\xa0\x80";
     },
     R"({"count":0,"credits":0,"factor":0,"balance":0,"active":false,)"
     "\"email\":\"a\xef\xbf\xbd"
     "b\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"," +
         kDefaultTail},
};

INSTANTIATE_TEST_SUITE_P(Table, JsonWriteConventions, ::testing::ValuesIn(kWriteCases),
                         [](const ::testing::TestParamInfo<WriteCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(JsonRecordWriter, WritesATopLevelArrayOfRecords) {
    // An empty vector is written as an empty array, not as null.
    EXPECT_EQ(JsonRecordWriter::Write(std::vector<Inner>{}), "[]");
    EXPECT_EQ(JsonRecordWriter::Write(std::vector<Inner>{{1, "a"}, {2, ""}}),
              R"([{"code":1,"message":"a"},{"code":2,"message":""}])");
}

// Each field gets a value other than its default, so one that the writer or the reader drops makes
// the final comparison fail.
TEST(JsonRecord, WhatIsWrittenReadsBackTheSame) {
    Sample s;
    s.count = 42;
    s.credits = -123456789012;
    s.factor = 3.14159f;
    // The sum is 0.30000000000000004 as a double. It needs 17 significant digits, so a writer that
    // rounds to fewer would not bring back the same value.
    s.balance = 0.1 + 0.2;
    s.active = true;
    s.email = "Grüße \"x\"\n";
    s.created = DateTime::FromParts(1999, 12, 31, 23, 59, 59, 999);
    s.error = {7, "e"};
    s.records = {{1, "a"}, {2, "b"}};
    s.rewards = {1, 2, 3};
    s.keptDefault = 8;
    Sample back;
    ASSERT_TRUE(JsonRecordReader::Read(JsonRecordWriter::Write(s), back));
    EXPECT_EQ(back, s);
}

TEST(DateTime, IsoFormRoundTripsAndRefusesNearMisses) {
    // 2024 is a leap year, so this day exists; the same day in 2023 is left unset in the reading
    // table.
    DateTime d = DateTime::FromParts(2024, 2, 29, 0, 0, 0, 1);
    EXPECT_EQ(d.ToIsoString(), "2024-02-29T00:00:00.001Z");
    EXPECT_EQ(DateTime::ParseIso("2024-02-29T00:00:00.001Z"), d);
    // A default DateTime is the first moment of year 1. The writer puts out this text for a date
    // that was not set, as kDefaultTail shows.
    EXPECT_EQ(DateTime().ToIsoString(), "0001-01-01T00:00:00.000Z");
    // Half a second before 1970 begins. Counted from that year the time is negative, and rounding
    // toward zero instead of down would give the wrong second.
    EXPECT_EQ(DateTime::FromParts(1969, 12, 31, 23, 59, 59, 500).ToIsoString(),
              "1969-12-31T23:59:59.500Z");
    // Each text is close to the accepted form: no Z, a space for the T, a one-digit month, hour
    // 24, minute or second 60, month 13, year 0, four digits of fraction, lower-case letters, a
    // sign in the year, or nothing at all. Second 60 being refused means that leap seconds cannot
    // be read.
    for (const char* bad :
         {"2024-02-29T00:00:00.001", "2024-02-29 00:00:00.001Z", "2024-2-29T00:00:00.001Z",
          "2024-02-29T24:00:00.000Z", "2024-02-29T23:60:00.000Z", "2024-02-29T23:59:60.000Z",
          "2024-13-01T00:00:00.000Z", "0000-01-01T00:00:00.000Z", "2024-02-29T00:00:00.0001Z",
          "2024-02-29t00:00:00.000z", "+024-02-29T00:00:00.000Z", ""}) {
        EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
    }
}

}  // namespace
}  // namespace engine
