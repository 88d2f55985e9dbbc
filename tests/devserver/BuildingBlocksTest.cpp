// The small parts whose faults would be hard to see from the outside: date texts, number
// texts, the multilingual template, the PNG checksums, base64url, the settings chain and
// HTTPS with the generated certificate.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "devserver/Crypto.h"
#include "devserver/IsoTime.h"
#include "devserver/JsonWriter.h"
#include "devserver/MultilingualText.h"
#include "devserver/PngWriter.h"
#include "devserver/RateTable.h"

namespace devtest {
namespace {

using devserver::IsoTime;
using nlohmann::json;

// Calls the server's helpers directly, comparing them with fixed answers and feeding them input
// they must refuse, and then starts real servers for what only shows end to end: encrypted
// traffic, a restart and a port clash. Those later tests create their own servers, so none depends
// on another's data. In this first test, times before 1970 need care: -1 must round down to the
// last millisecond of the day before, not toward zero.
TEST(IsoTimeTest, FormatsAndReadsTheExactForm) {
    EXPECT_EQ(IsoTime::Format(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(IsoTime::Format(1720105509007), "2024-07-04T15:05:09.007Z");
    EXPECT_EQ(IsoTime::Format(951782400000), "2000-02-29T00:00:00.000Z");
    EXPECT_EQ(IsoTime::Format(-1), "1969-12-31T23:59:59.999Z");
    for (int64_t t : {0LL, 1720105509007LL, 951782400000LL, 4102444799999LL}) {
        EXPECT_EQ(IsoTime::Parse(IsoTime::Format(t)), t);
    }
    // The form is matched exactly: a missing fraction, a space for the T or an offset in place of
    // the Z is refused, and so are dates that do not exist, such as 29 February 2023.
    for (const char* bad :
         {"2024-07-04T15:05:09Z", "2024-07-04 15:05:09.000Z", "2023-02-29T00:00:00.000Z",
          "2024-13-01T00:00:00.000Z", "2024-07-04T15:05:09.000", "2024-07-04T15:05:09.000+00:00"}) {
        EXPECT_FALSE(IsoTime::Parse(bad)) << bad;
    }
    EXPECT_EQ(IsoTime::UtcDay(IsoTime::kMillisPerDay - 1), 0);
    EXPECT_EQ(IsoTime::UtcDay(IsoTime::kMillisPerDay), 1);
    // Days are counted by rounding down; plain integer division would put -1 in day 0.
    EXPECT_EQ(IsoTime::UtcDay(-1), -1);
}

TEST(JsonWriterTest, DoublesArePlainDecimalsThatReadBackExactly) {
    // No exponent is written even for very small or large values, and minus zero loses its sign.
    // JSON has no text for NaN or infinity, so both become 0.
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0.0000002, "0.0000002"},
                 {0.0001, "0.0001"},
                 {12.5, "12.5"},
                 {100.0, "100"},
                 {0.0, "0"},
                 {-0.0, "0"},
                 {-3.25, "-3.25"},
                 {1e21, "1000000000000000000000"},
                 {NAN, "0"},
                 {INFINITY, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(devserver::JsonWriter::FormatDouble(c.value), c.text);
    }
    // This rate lies between 0.000098 and 0.000102 and is rounded to 10 significant digits. Its
    // text must read back as the very same double, not just a close one.
    const double rate =
        devserver::RateTable::RoundSignificant(0.0001 * (1 + 0.02 * std::sin(28'000'123.0)), 10);
    EXPECT_EQ(std::stod(devserver::JsonWriter::FormatDouble(rate)), rate);
    devserver::JsonWriter w;
    w.BeginObject()
        .Field("a", "q\"\\\n\x01")
        .Field("b", int64_t{1} << 53)
        .Key("c")
        .BeginArray()
        .Int(1)
        .Int(2)
        .EndArray()
        .EndObject();
    EXPECT_EQ(w.Text(), R"({"a":"q\"\\\n\u0001","b":9007199254740992,"c":[1,2]})");
}

TEST(MultilingualTextTest, BuildsTheFixedTemplateAndRefusesUnsafeTexts) {
    std::map<std::string, std::string> texts;
    for (const char* lang : devserver::MultilingualText::kLanguages)
        texts[lang] = std::string("t-") + lang;
    // The order is fixed by the template, not by the map, whose sorted keys would put de first.
    EXPECT_EQ(
        devserver::MultilingualText::Build(texts),
        "{'en': 't-en', 'fr': 't-fr', 'de': 't-de', 'it': 't-it', 'ja': 't-ja', 'ko': 't-ko', "
        "'pt': 't-pt', 'ru': 't-ru', 'es': 't-es', 'th': 't-th', 'zhcn': 't-zhcn', 'zhtw': "
        "'t-zhtw'}");
    // Characters that could break the quoting are refused, not escaped, and so is an empty text.
    // Each round changes a fresh copy, so it holds one fault only.
    for (const char* bad : {"it's", "say \"hi\"", "back\\slash", "", "line\nbreak"}) {
        auto copy = texts;
        copy["fr"] = bad;
        EXPECT_THROW(devserver::MultilingualText::Build(copy), std::invalid_argument) << bad;
    }
    // The set of languages must match exactly: one too few and one too many both throw.
    auto missing = texts;
    missing.erase("th");
    EXPECT_THROW(devserver::MultilingualText::Build(missing), std::invalid_argument);
    auto extra = texts;
    extra["xx"] = "x";
    EXPECT_THROW(devserver::MultilingualText::Build(extra), std::invalid_argument);
}

TEST(PngWriterTest, ChecksumsMatchTheirStandardValues) {
    EXPECT_EQ(devserver::PngWriter::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(devserver::PngWriter::Adler32("Wikipedia"), 0x11E60398u);
    // A picture larger than one stored block is split into several.
    std::vector<uint8_t> rgb(300 * 100 * 3, 7);
    // The 90,000 bytes of pixels exceed the 65,535 that one stored deflate block can hold.
    std::string png = devserver::PngWriter::EncodeRgb(300, 100, rgb);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // A PNG ends with the IEND type and its 4-byte checksum, so the type starts 8 bytes from the
    // end.
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    EXPECT_GT(png.size(), rgb.size());
    EXPECT_THROW(devserver::PngWriter::EncodeRgb(2, 2, rgb), std::invalid_argument);
}

TEST(CryptoTest, Base64UrlRoundTripsAndRefusesOtherText) {
    // Lengths 0 to 4 cover each remainder modulo 3, where the unpadded ending differs. The last
    // string states its length because it holds a zero byte, and its code, __4AAQ, uses the
    // underscore of the URL alphabet.
    for (std::string bytes : {std::string(), std::string("f"), std::string("fo"),
                              std::string("foo"), std::string("\xff\xfe\x00\x01", 4)}) {
        std::string back;
        ASSERT_TRUE(devserver::Crypto::FromBase64Url(devserver::Crypto::Base64Url(bytes), back));
        EXPECT_EQ(back, bytes);
    }
    std::string out;
    EXPECT_FALSE(devserver::Crypto::FromBase64Url("ab+c", out));
    EXPECT_FALSE(devserver::Crypto::FromBase64Url("abc=", out));
    EXPECT_FALSE(devserver::Crypto::FromBase64Url("a", out));
    EXPECT_FALSE(devserver::Crypto::FromBase64Url("ab", out) && out.size() != 1);
    // Zg is the code of f. Zh would give the same byte but has its last bit set; refusing it
    // leaves one text per byte string.
    EXPECT_FALSE(devserver::Crypto::FromBase64Url("Zh", out));  // leftover bits set
    EXPECT_TRUE(devserver::Crypto::ConstantTimeEquals("abc", "abc"));
    EXPECT_FALSE(devserver::Crypto::ConstantTimeEquals("abc", "abd"));
    EXPECT_FALSE(devserver::Crypto::ConstantTimeEquals("abc", "abcd"));
}

TEST(SettingsTest, FileThenEnvironmentThenFlags) {
    const std::string file = NUMBRAWL_ASSET_DIR "/devserver/devserver.json";
    // The environment is passed in as a function, so the variables of the test machine have no
    // effect.
    auto env = [](const std::string& name) -> std::optional<std::string> {
        if (name == "KAVO_DEVSERVER_PORT")
            return "9100";
        if (name == "KAVO_DEVSERVER_DIGEST_SECRET")
            return "from-env";
        return std::nullopt;
    };
    bool help = false;
    // The port is 9100 in the environment and 9200 in the flags, and the flag wins; the secret has
    // no flag and keeps the environment's value. The flags are written both ways, with a space and
    // with an equals sign.
    auto s = devserver::DevServerSettings::Resolve({"--port", "9200", "--token-lifetime=60"}, env,
                                                   file, help);
    EXPECT_EQ(s.port, 9200);
    EXPECT_EQ(s.digestSecret, "from-env");
    EXPECT_EQ(s.tokenLifetimeSeconds, 60);
    EXPECT_EQ(s.bindAddress, "127.0.0.1");
    EXPECT_EQ(s.seedFile, NUMBRAWL_ASSET_DIR "/devserver/seed.json");
    EXPECT_FALSE(help);
    auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    EXPECT_FALSE(devserver::DevServerSettings::Resolve({}, none, file, help).digestSecret.empty());
    EXPECT_THROW(devserver::DevServerSettings::Resolve({"--port", "70000"}, none, file, help),
                 std::invalid_argument);
    EXPECT_THROW(devserver::DevServerSettings::Resolve({"--no-such-flag", "1"}, none, file, help),
                 std::invalid_argument);
    EXPECT_THROW(devserver::DevServerSettings::Resolve({"--port"}, none, file, help),
                 std::invalid_argument);
    devserver::DevServerSettings::Resolve({"--help"}, none, file, help);
    EXPECT_TRUE(help);
    auto noSecret =
        devserver::DevServerSettings::Resolve({"--digest-secret", ""}, none, file, help);
    EXPECT_THROW(noSecret.Validate(), std::invalid_argument);
}

TEST(HttpsTest, ServesSignedRequestsWithTheGeneratedCertificate) {
    TestServer server([](devserver::DevServerSettings& s) { s.https = true; });
    ASSERT_EQ(server.Origin().rfind("https://127.0.0.1:", 0), 0u) << server.Origin();
    ASSERT_FALSE(server.Server().CertificateFile().empty());
    Account a = server.NewAccount("https");
    SignedClient c = server.Client(&a);
    Reply me = c.Get("/v1/user/me");
    EXPECT_EQ(me.status, 200) << me.body;
    EXPECT_EQ(Json(me)["email"], a.email);
    // A client that does not trust the certificate gets nothing.
    SignedClient untrusting(server.Origin(), server.Settings().digestSecret,
                            NUMBRAWL_ASSET_DIR "/devserver/devserver.json");
    // The third argument names a JSON file, which holds no certificate to trust, so the connection
    // fails before an HTTP reply; status 0 stands for that.
    EXPECT_EQ(untrusting.Get("/v1/system").status, 0);
}

TEST(RestartTest, DataAndSigningKeySurviveARestart) {
    TestServer server;
    Account a = server.NewAccount("restart");
    ASSERT_EQ(
        server.Client(&a).Post("/v1/credit", TestServer::CreditBody(NewGamePlayId(), 9, 9)).status,
        200);
    json pot = Json(server.Client().Get("/v1/product/numbrawl-1"))["pot"];
    server.Restart();
    // This client carries the token issued before the restart, so its read works only if the
    // signing key was kept.
    SignedClient again = server.Client(&a);
    EXPECT_EQ(Json(again.Get("/v1/user/me"))["current_credit"], 10);
    EXPECT_EQ(Json(server.Client().Get("/v1/product/numbrawl-1"))["pot"]["start_date"],
              pot["start_date"]);
    // The seed's test account exists once, however often the server starts.
    Account tester = server.SignIn("tester@numbrawl.dev", "numbrawl-test");
    EXPECT_EQ(Json(server.Client(&tester).Get("/v1/user/me"))["current_credit"], 150000);
}

}  // namespace
}  // namespace devtest

namespace devtest {
namespace {

TEST(PortTest, ASecondServerCannotShareThePort) {
    TestServer first;
    TempDir other;
    auto settings = TestSettings(other.Path());
    // The second server has its own data folder, so the port is the only thing the two can clash
    // over.
    settings.port = first.Server().Port();
    EXPECT_THROW(devserver::DevServer second(settings), std::runtime_error);
    EXPECT_EQ(first.Client().Get("/v1/system").status, 200);
    EXPECT_EQ(PlainRequest(first.Origin(), "GET", "/health").body, R"({"status":"ok"})");
}

}  // namespace
}  // namespace devtest
