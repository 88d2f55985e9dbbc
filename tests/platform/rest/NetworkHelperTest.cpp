/*
 * Pins down the header set that NetworkHelper attaches to a request: names, order, values and the
 * digest that signs it. A fake clock and fixed keys make the results repeatable, and the expected
 * digests come from a separate OpenSSL helper or from literals. Tests read headers by position, so
 * index 3 is the product name, 4 the timestamp and 5 the digest.
 */
#include <gtest/gtest.h>

#include "IndependentSha256.h"
#include "RestRig.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/services/Encryption.h"
#include "platform/rest/CryptoSHAHashHelper.h"
#include "platform/rest/NetworkHelper.h"

namespace kavo {
namespace {

using testing::IndependentSha256;

class NetworkHelperTest : public ::testing::Test {
  protected:
    NetworkHelperTest()
        : helper_(
              keys_, testing::RigSecretCipherText(), "2.3.4",
              [] { return std::string("numbrawl-1"); }, clock_) {}

    // The clock and keys stand before helper_ because members are built in declaration order and
    // its constructor receives both. The 999 ms tell truncation from rounding, which would give
    // 1720105510.
    engine::FakeClock clock_{engine::UtcTime(std::chrono::milliseconds(1'720'105'509'999))};
    engine::StorageKeys keys_{std::string(testing::kRigKey1), std::string(testing::kRigKey2)};
    NetworkHelper helper_;
};

TEST_F(NetworkHelperTest, EightHeadersInOrderWithTheSignedValues) {
    const std::string url =
        "https://api.example.com/v1/user/me/conversionsandpayouts?limit=10&offset=0";
    NetworkHeaders headers = helper_.GetNetworkHeader(nullptr, "tok", "dev-1", url, R"({"a":1})");

    const std::string ts = "1720105509";  // the fraction of a second is dropped
    // The signed text is timestamp, body, secret, then the full URL with its query, joined without
    // separators.
    const std::string digest =
        IndependentSha256(ts + R"({"a":1})" + std::string(testing::kRigSecret) + url);
    NetworkHeaders expected = {
        {"Content-Type", "application/json"},
        {"Authorization", "Bearer tok"},
        {"X-Kavo-Device-Id", "dev-1"},
        {"X-Kavo-Product-Name", "numbrawl-1"},
        {"X-Timestamp", ts},
        {"X-Kavo-Digest", digest},
        {"X-Kavo-Digest-Version", "3"},
        {"X-Kavo-App-Version", "2.3.4-1.1.7-1.0.0"},
    };
    EXPECT_EQ(headers, expected);
}

TEST_F(NetworkHelperTest, AGetHasTheFormContentTypeAndNoBodyInItsDigest) {
    EmptyForm form;
    const std::string url = "http://127.0.0.1:8787/v1/system";
    // The time is passed in as 1000 seconds, so clock_ plays no part in this digest.
    NetworkHeaders headers = helper_.GetNetworkHeaderAt(1000, &form, "", "d", url, "");
    EXPECT_EQ(headers[0].value, "application/x-www-form-urlencoded");
    // With no token the value is "Bearer " alone.
    EXPECT_EQ(headers[1].value, "Bearer ");
    EXPECT_EQ(headers[5].value, IndependentSha256("1000" + std::string(testing::kRigSecret) + url));
}

TEST_F(NetworkHelperTest, DigestKnownAnswer) {
    // printf '%s' '1700000000{"x":1}s3cretHTTPS://H/v1/a' | sha256sum
    EXPECT_EQ(NetworkHelper::Digest("1700000000", R"({"x":1})", "s3cret", "HTTPS://H/v1/a"),
              "d66be6b0b538e2f649822ff6253bc4badfb5a702be590c2b23add87c72a5788a");
}

TEST_F(NetworkHelperTest, DigestHashesUtf8Bytes) {
    // The literal on the left must compile to the two UTF-8 bytes C3 A9 for the hashes to agree.
    EXPECT_EQ(CryptoSHAHashHelper::getHashSha256("é"), IndependentSha256("\xC3\xA9"));
    EXPECT_EQ(CryptoSHAHashHelper::getHashSha256(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(NetworkHelperTest, ASecretThatDoesNotDecipherLeavesTheDigestOffAndIsNotLogged) {
    engine::Log::SetConsoleEcho(false);
    std::vector<std::string> lines;
    // Listening starts before the helper is built, so a line logged by its constructor would count
    // too.
    engine::ScopedLogListener listen(
        [&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::StorageKeys otherKeys{"another-key", "another-iv"};
    NetworkHelper wrongKeys(otherKeys, testing::RigSecretCipherText(), "1", {}, clock_);
    NetworkHeaders headers = wrongKeys.GetNetworkHeader(nullptr, "", "", "https://h/v1", "");
    // The second call is there to show that the failure is not logged again.
    wrongKeys.GetNetworkHeader(nullptr, "", "", "https://h/v1", "");
    engine::Log::SetConsoleEcho(true);

    EXPECT_EQ(headers[5].name, "X-Kavo-Digest");
    EXPECT_FALSE(headers[5].value.has_value());
    // Without a product-name source the product header has no value either.
    EXPECT_FALSE(headers[3].value.has_value());
    EXPECT_FALSE(wrongKeys.CheckDigestSecret());
    EXPECT_TRUE(helper_.CheckDigestSecret());
    // The two CheckDigestSecret calls above also fall under this count, so neither may add a line.
    // The assertion also guards lines[0] below.
    ASSERT_EQ(lines.size(), 1u) << "reported once";
    EXPECT_EQ(lines[0].find(testing::kRigSecret), std::string::npos);
}

TEST_F(NetworkHelperTest, TheTimestampIsTakenFreshForEachHeaderSet) {
    NetworkHeaders first = helper_.GetNetworkHeader(nullptr, "", "", "https://h/v1", "");
    // 1720105509.999 plus 2 s is 1720105511.999, again cut to whole seconds. The digest changes
    // with it because the timestamp is part of the signed text.
    clock_.Advance(std::chrono::seconds(2));
    NetworkHeaders second = helper_.GetNetworkHeader(nullptr, "", "", "https://h/v1", "");
    EXPECT_EQ(first[4].value, "1720105509");
    EXPECT_EQ(second[4].value, "1720105511");
    EXPECT_NE(first[5].value, second[5].value);
}

}  // namespace
}  // namespace kavo
