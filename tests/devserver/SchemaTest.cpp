// Every 200 body has all of its record's keys with the right JSON types, no null, numbers
// in plain form and dates in the exact form; every multilingual text survives the client's
// replacement chain in all twelve languages.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

#include "TestSupport.h"

namespace devtest {
namespace {

using nlohmann::json;

// i: integer, d: number, s: text, b: bool, D: date text, I: array of integers, o: object.
using Schema = std::map<std::string, char>;

// The reply to reading the user, and also to login, updates, credits, conversions, payouts, claims
// and referrals. ExpectRecord compares the number of keys too, so a field added to the server's
// record has to be added here as well.
const Schema kUser = {
    {"user_id", 'i'},          {"email", 's'},          {"iota_address", 's'},
    {"cash_balance", 'd'},     {"iota_balance", 'i'},   {"cash_email", 's'},
    {"ref_code", 's'},         {"ref_used", 'i'},       {"ref_status", 'i'},
    {"default_currency", 'i'}, {"current_credit", 'i'}, {"policy_version_accepted", 'i'}};
const Schema kTokenValue = {{"current_credit", 'i'},       {"kavo_credit_value_usd", 'd'},
                            {"iota_token_value_usd", 'd'}, {"usd_value", 'd'},
                            {"iota_value", 'd'},           {"kavo_credit_value_expiry", 'D'}};
// "pot" is only checked to be an object here; the test passes it to ExpectRecord again with kPot.
const Schema kProductInfo = {
    {"score_event_factor", 'd'},  {"version_android", 's'},        {"time", 's'},
    {"kavo_ad_ids_android", 's'}, {"free_stuff_ids_android", 's'}, {"pot", 'o'}};
const Schema kPot = {
    {"start_date", 'D'}, {"end_date", 'D'}, {"total_pot", 'i'}, {"pot_remaining", 'i'}};
// The letter 'a' stands for an array of anything; the caller checks the elements.
const Schema kPage = {{"count", 'i'}, {"records", 'a'}};
// One shape for conversions and payouts alike. A field that has no meaning for one kind must still
// be there with a value of its type, since a missing key or a null fails.
const Schema kTransaction = {{"payout_id", 's'},
                             {"user_id", 'i'},
                             {"product_id", 'i'},
                             {"cash_amount", 'i'},
                             {"cash_email", 's'},
                             {"iota_amount", 'i'},
                             {"iota_address", 's'},
                             {"currency_type", 'i'},
                             {"cash_opening_balance", 'd'},
                             {"iota_opening_balance", 'i'},
                             {"status", 'i'},
                             {"iota_message_id", 's'},
                             {"message_url", 's'},
                             {"created", 'D'},
                             {"last_update", 'D'},
                             {"type", 's'},
                             {"credit_conversion_id", 's'},
                             {"credits", 'i'},
                             {"credit_conversion_rate", 'd'},
                             {"cash_value", 'd'},
                             {"iota_value", 'i'},
                             {"conversion_type", 'i'}};
const Schema kSystem = {{"credit_earning_active", 'i'}, {"credit_earning_message", 's'}};
const Schema kEvent = {{"event_name", 's'}, {"max_credits_allowed", 'i'}, {"credits", 'i'}};
const Schema kEventAmounts = {{"user_was_referred", 'i'}, {"user_referred_others", 'i'}};
const Schema kCurrency = {{"currency_name", 's'}, {"min_withdraw_amount", 'i'}, {"active", 'b'}};
const Schema kCrossPromo = {{"product_id", 'i'}, {"title", 's'},       {"subtitle", 's'},
                            {"icon_url", 's'},   {"ios_app_url", 's'}, {"android_app_url", 's'}};
const Schema kStreak = {{"product_name", 's'},
                        {"icon_url", 's'},
                        {"streak_length", 'i'},
                        {"next_reward_available", 'b'},
                        {"user_has_pending_reward", 'b'},
                        {"user_pending_reward_amount", 'i'},
                        {"next_available_streak_rewards", 'I'}};

// Returns void because the ASSERT macros leave the function with a plain return. Such a failure
// ends the check of this record only, and the calling test goes on to the next endpoint.
void ExpectRecord(const json& value, const Schema& schema, const std::string& where) {
    ASSERT_TRUE(value.is_object()) << where << ": " << value.dump();
    // Equal counts, together with the presence of each schema key below, mean that the record has
    // exactly these keys and no extra one.
    EXPECT_EQ(value.size(), schema.size()) << where << ": " << value.dump();
    // Milliseconds and the Z are required: "2024-01-31T09:05:00.000Z" matches,
    // "2024-01-31T09:05:00Z" does not. Static, so the pattern is compiled once for all records.
    static const std::regex date(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)");
    for (const auto& [key, type] : schema) {
        // Must come before the lookup: operator[] on a const json object has no defined result for
        // a missing key.
        ASSERT_TRUE(value.contains(key)) << where << " lacks " << key;
        const json& v = value[key];
        ASSERT_FALSE(v.is_null()) << where << "." << key << " is null";
        // A letter without a case here would be checked for presence and null only, so a new
        // letter in a schema needs its own case.
        switch (type) {
            case 'i':
                // The parser keeps 5 as an integer but 5.0 as a floating-point number, so 5.0
                // fails as well as 5.5.
                EXPECT_TRUE(v.is_number_integer()) << where << "." << key << " = " << v;
                break;
            case 'd':
                // Takes integers too. Whole amounts are sent without a fraction, so the same field
                // may hold 30 in one reply and 30.25 in another.
                EXPECT_TRUE(v.is_number()) << where << "." << key << " = " << v;
                break;
            case 's':
                EXPECT_TRUE(v.is_string()) << where << "." << key << " = " << v;
                break;
            case 'b':
                EXPECT_TRUE(v.is_boolean()) << where << "." << key << " = " << v;
                break;
            case 'o':
                EXPECT_TRUE(v.is_object()) << where << "." << key;
                break;
            case 'a':
                EXPECT_TRUE(v.is_array()) << where << "." << key;
                break;
            case 'D':
                EXPECT_TRUE(v.is_string() && std::regex_match(v.get<std::string>(), date))
                    << where << "." << key << " = " << v;
                break;
            case 'I':
                // Ends the check when this is no array, before the loop goes through the elements.
                ASSERT_TRUE(v.is_array()) << where << "." << key;
                for (const auto& e : v)
                    EXPECT_TRUE(e.is_number_integer()) << where << "." << key;
                break;
        }
    }
}

// A 200 with a body, no null anywhere, no exponent, no fraction-less doubles of the form
// "1.0"; then the parsed value.
json Body200(const Reply& r, const std::string& where) {
    EXPECT_EQ(r.status, 200) << where << ": " << r.body;
    EXPECT_FALSE(r.body.empty()) << where;
    // Searches the raw text, so the word inside a string value would fail as well.
    EXPECT_EQ(r.body.find("null"), std::string::npos) << where << ": " << r.body;
    // Has to run on the raw body, because parsing loses the way a number was written. The leading
    // colon, bracket or comma ties the match to the start of a value: `:1.5E-7` is caught, while
    // the quoted `:"1e5"` is not.
    static const std::regex exponent(R"([:\[,]-?[0-9]+(\.[0-9]+)?[eE])");
    EXPECT_FALSE(std::regex_search(r.body, exponent)) << where << ": " << r.body;
    // Catches a point followed by nothing but zeros up to the end of the value: `:1.0,` matches,
    // `:30.25}` and `:1.50,` do not.
    static const std::regex pointZero(R"([:\[,]-?[0-9]+\.0*[,}\]])");
    EXPECT_FALSE(std::regex_search(r.body, pointZero)) << where << ": " << r.body;
    return Json(r);
}

// One account goes through all the steps on one server, and their order matters: the balances set
// first pay for the later steps, and the transaction list near the end needs the conversions and
// payouts made before it.
TEST(SchemaTest, EveryEndpointAnswersItsRecordInFull) {
    TestServer server;
    Account a = server.NewAccount("schema");
    // Enough for everything below: two conversions of 1000 credits, a cash payout of 10 and two
    // IOTA payouts of 110000, which take at most 220000 of the 900000. The 30.25 also puts a real
    // fraction into cash_balance.
    server.DevOk("/dev/users", {{"email", a.email},
                                {"currentCredit", 300000},
                                {"cashBalance", 30.25},
                                {"iotaBalance", 900000},
                                {"iotaAddress", std::string(70, 'Q')}});
    SignedClient c = server.Client(&a);
    SignedClient guest = server.Client();

    ExpectRecord(Body200(c.Get("/v1/user/me"), "me"), kUser, "me");
    ExpectRecord(
        Body200(c.Post("/v1/user/login", R"({"productName":"numbrawl-1","deviceId":"d-1"})"),
                "login"),
        kUser, "login");
    // One key per body, so each kind of update is shown to answer with the full user record and
    // not just the changed field. The last entry undoes the currency change.
    for (const char* update :
         {R"({"iota_address":"QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ"})",
          R"({"cash_email":"x@y.zz"})", R"({"default_currency":"iota"})",
          R"({"policy_version_accepted":1})", R"({"default_currency":"usd"})"}) {
        ExpectRecord(Body200(c.Post("/v1/user/me", update), update), kUser, update);
    }
    ExpectRecord(
        Body200(c.Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), 50, 50)), "credit"),
        kUser, "credit");
    // The body is a list of events, here with one entry. Two raw strings are joined around a fresh
    // game play id.
    ExpectRecord(
        Body200(
            c.Post(
                "/v1/credit/spend",
                R"([{"productName":"numbrawl-1","gameName":"g","eventName":"numbrawl_extra_time","gamePlayId":")" +
                    NewGamePlayId() + R"(","gamePlayTime":0,"score":1}])"),
            "spend"),
        kUser, "spend");
    json quote = Body200(c.Get("/v1/credit/value/all"), "value");
    ExpectRecord(quote, kTokenValue, "value");
    // The two rates are copied from the quote just received, so the conversion names the same
    // values the server gave out.
    json convert = {{"num", 1000},
                    {"productName", "numbrawl-1"},
                    {"currency", "usd"},
                    {"kavo_credit_value_usd", quote["kavo_credit_value_usd"]},
                    {"iota_token_value_usd", quote["iota_token_value_usd"]}};
    ExpectRecord(Body200(c.Post("/v1/credit/convert", convert.dump()), "convert usd"), kUser,
                 "convert usd");
    // Only the currency changes; the amount and the quoted rates are used a second time.
    convert["currency"] = "iota";
    ExpectRecord(Body200(c.Post("/v1/credit/convert", convert.dump()), "convert iota"), kUser,
                 "convert iota");
    ExpectRecord(
        Body200(
            c.Post(
                "/v1/payout",
                R"({"amount":10,"productName":"numbrawl-1","currency":"usd","cash_email":"p@q.rs"})"),
            "cash"),
        kUser, "cash");
    // The body names no address, unlike the cash payout with its cash_email. The account has had
    // an IOTA address since the steps above.
    ExpectRecord(
        Body200(c.Post("/v1/payout",
                       R"({"amount":110000,"productName":"numbrawl-1","currency":"iota"})"),
                "iota"),
        kUser, "iota");
    // Set right before the next payout so that it hits that one. The request itself must still
    // answer 200 with the user record; the failure belongs to the transaction.
    server.DevOk("/dev/iota/fail-next", json::object());
    ExpectRecord(
        Body200(c.Post("/v1/payout",
                       R"({"amount":110000,"productName":"numbrawl-1","currency":"iota"})"),
                "iota"),
        kUser, "iota");
    ExpectRecord(
        Body200(c.Post("/v1/user/me/streak/claim", R"({"productName":"numbrawl-1"})"), "claim"),
        kUser, "claim");
    // The referral code has to come from another user, hence the second account.
    Account other = server.NewAccount("schema-ref");
    const std::string code = Json(server.Client(&other).Get("/v1/user/me"))["ref_code"];
    ExpectRecord(
        Body200(
            c.Post(
                "/v1/user/referral",
                json{{"refCode", code}, {"productName", "numbrawl-1"}, {"gameName", "g"}}.dump()),
            "ref"),
        kUser, "ref");
    server.DevOk("/dev/pot/end", json::object());

    // The list holds every kind: automatic and asked-for conversions, cash and IOTA payouts
    // (one pending or settled, one failed).
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    json page = Body200(c.Get("/v1/user/me/conversionsandpayouts?limit=10&offset=0"), "page");
    ExpectRecord(page, kPage, "page");
    // Two conversions and three payouts were asked for above, which makes five. The sixth is a
    // conversion the server made by itself. The limit of 10 leaves room for all of them on one
    // page.
    EXPECT_GE(page["records"].size(), 6u);
    for (const auto& record : page["records"])
        ExpectRecord(record, kTransaction, "transaction");

    json streaks = Body200(c.Get("/v1/user/me/streak"), "streak");
    // Checked first so that an object in place of the list fails here, and the loop does not run
    // over its members.
    ASSERT_TRUE(streaks.is_array());
    for (const auto& s : streaks)
        ExpectRecord(s, kStreak, "streak");

    // From here on the calls are made without an account.
    json info = Body200(guest.Get("/v1/product/numbrawl-1"), "product");
    ExpectRecord(info, kProductInfo, "product");
    ExpectRecord(info["pot"], kPot, "pot");
    ExpectRecord(Body200(guest.Get("/v1/system"), "system"), kSystem, "system");
    ExpectRecord(Body200(guest.Get("/v1/info/events"), "events"), kEventAmounts, "events");
    for (const char* e : {"numbrawl_score", "numbrawl_ad_watched", "numbrawl_extra_time"}) {
        ExpectRecord(Body200(guest.Get(std::string("/v1/event/") + e), e), kEvent, e);
    }
    // The returned value itself is the loop's range, so it lives until the loop ends. Looping over
    // a member of it, such as Body200(...)["x"], would leave a dangling reference before C++23;
    // keep the value in a variable for that, as with `page`.
    for (const auto& cur : Body200(guest.Get("/v1/info/currencies"), "currencies"))
        ExpectRecord(cur, kCurrency, "currency");
    for (const auto& ad : Body200(guest.Get("/v1/product/cross-promo/numbrawl-1"), "promo"))
        ExpectRecord(ad, kCrossPromo, "promo");
}

// The client's own conversion of a multilingual text into JSON, by plain replacement.
json ClientReadsMultilingual(std::string text) {
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        // Goes on behind the inserted text, so a replacement is never searched again and the loop
        // ends even if `to` contains `from`.
        for (size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    };
    // The keys come first, so the later rules mostly meet the quotes around values. {'en': 'Hi',
    // 'fr': 'Yo'} becomes {"en": 'Hi', "fr": 'Yo'}, then ": '" opens both values, "'," closes Hi
    // and "'}" closes Yo.
    for (const char* lang :
         {"en", "fr", "de", "it", "ja", "ko", "pt", "ru", "es", "th", "zhcn", "zhtw"}) {
        replaceAll(std::string("'") + lang + "'", std::string("\"") + lang + "\"");
    }
    // Applied in this order to the whole text, values included. The apostrophe in "l'heure" fits
    // no rule and stays, but one right before a comma or a closing brace would become a double
    // quote and break the JSON.
    for (const auto& [from, to] :
         std::vector<std::pair<std::string, std::string>>{{": '", ": \""},
                                                          {":'", ":\""},
                                                          {", '", ", \""},
                                                          {",'", ",\""},
                                                          {"' ,", "\" ,"},
                                                          {"',", "\","},
                                                          {"'}", "\"}"},
                                                          {"' }", "\" }"}}) {
        replaceAll(from, to);
    }
    // Exceptions are off, so a text broken by the replacements gives a value that is no object,
    // and the caller can report the text.
    return json::parse(text, nullptr, false);
}

TEST(MultilingualTest, EveryMessageSurvivesTheClientsReplacementChain) {
    // The macro has to be a string literal, as it is joined with the path at compile time. If the
    // file cannot be read, the parse below throws and the test fails.
    std::ifstream in(NUMBRAWL_ASSET_DIR "/devserver/messages.json");
    json file = json::parse(in);
    TestServer server;
    Account a = server.NewAccount("ml");
    SignedClient c = server.Client(&a);

    // What the server sends: the system status, and the message of a few refusals.
    std::vector<std::string> sent;
    sent.push_back(Json(server.Client().Get("/v1/system"))["credit_earning_message"]);
    // An amount of 1 is refused, which is what brings a message back.
    sent.push_back(Json(
        c.Post("/v1/payout",
               R"({"amount":1,"productName":"numbrawl-1","currency":"usd","cash_email":"a@b.cd"})"))
                       ["error"]["message"]);
    // Switching the system off makes the credit request below fail with a message of its own.
    server.DevOk("/dev/system", {{"active", false}});
    sent.push_back(Json(
        c.Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), 1, 1)))["error"]["message"]);
    // Gives just two languages on purpose, to see what the other ten become. The status read next
    // must stay the last entry in `sent`, because the check for "de" uses sent.back().
    server.DevOk("/dev/system",
                 {{"active", true}, {"message", {{"en", "Back on."}, {"fr", "De retour."}}}});
    sent.push_back(Json(server.Client().Get("/v1/system"))["credit_earning_message"]);

    for (const auto& text : sent) {
        json parsed = ClientReadsMultilingual(text);
        ASSERT_TRUE(parsed.is_object()) << text;
        // Twelve even for the message set with "en" and "fr" only: the server has to fill in the
        // rest.
        EXPECT_EQ(parsed.size(), 12u) << text;
        for (const auto& [lang, value] : parsed.items()) {
            EXPECT_FALSE(value.get<std::string>().empty()) << lang << " in " << text;
        }
    }
    EXPECT_EQ(ClientReadsMultilingual(sent.back())["de"],
              "Back on.");  // left-out languages show English

    // Every message of the catalogue, in every language, comes through unchanged.
    for (const auto& [name, languages] : file.items()) {
        // Entries whose name begins with an underscore are not treated as messages.
        if (name[0] == '_')
            continue;
        // Builds the single-quoted form by hand, {'en': '...', 'fr': '...'}, so that every message
        // of the file is tried without having to provoke it from the server.
        std::string text = "{";
        bool first = true;
        for (const char* lang :
             {"en", "fr", "de", "it", "ja", "ko", "pt", "ru", "es", "th", "zhcn", "zhtw"}) {
            text += std::string(first ? "" : ", ") + "'" + lang + "': '" +
                    languages[lang].get<std::string>() + "'";
            first = false;
        }
        text += "}";
        json parsed = ClientReadsMultilingual(text);
        ASSERT_TRUE(parsed.is_object()) << name;
        // `parsed` is not const, so a language lost on the way reads as null and fails the
        // comparison.
        for (const auto& [lang, value] : languages.items()) {
            EXPECT_EQ(parsed[lang], value) << name << "/" << lang;
        }
        // No message may carry another group's trigger.
        std::string lower = text;
        // The triggers below are in lower case, so lowering the text finds them in any spelling of
        // case. The cast keeps the bytes of non-Latin letters within the range tolower accepts.
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (const char* trigger : {"auth/", "firebase id", "invalid-account", "expired_kavo",
                                    "invalid-address", "invalid or unusable referral code"}) {
            EXPECT_EQ(lower.find(trigger), std::string::npos) << name << " carries " << trigger;
        }
    }
}

}  // namespace
}  // namespace devtest
