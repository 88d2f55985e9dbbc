/*
 * Runs the digest and headers commands of KavoTool in-process and compares exit codes and printed
 * text with expected values. A test calls Run, which clears both streams, hands the tool a lookup
 * over the fixture's own map in place of the process environment, and returns the exit code; the
 * test then reads out_ and err_. In these tests 0 means the output was printed, 2 means the
 * arguments were refused, and 1 means the arguments were accepted but the request could not be
 * signed. Most expected digests come from IndependentSha256, so the signing code is not checked
 * against itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "IndependentSha256.h"
#include "engine/core/Log.h"
#include "engine/services/Encryption.h"
#include "tools/kavo/KavoTool.h"

namespace kavo {
namespace {

// The kavo digest and headers commands, run in-process with their own environment.
class RestCommandsTest : public ::testing::Test {
  protected:
    RestCommandsTest() {
        engine::Log::SetConsoleEcho(false);
        env_["KAVO_KEY_1"] = "cmd-key-1";
        env_["KAVO_KEY_2"] = "cmd-key-2";
        // The secret is stored enciphered under the two keys set above, so the three entries
        // belong together. Changing one key alone makes the secret unreadable, which a test below
        // relies on.
        env_["KAVO_DIGEST_SECRET"] =
            engine::Encryption::Encrypt("cmd-key-1", "cmd-key-2", kSecret).Value();
    }
    ~RestCommandsTest() override { engine::Log::SetConsoleEcho(true); }

    // Both streams are emptied first, so after a call they hold that call's output only. A test
    // that needs the text of an earlier call has to read it before running the next.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        KavoTool::Context context{out_, err_, NUMBRAWL_ASSET_DIR,
                                  [this](const char* name) -> const char* {
                                      auto it = env_.find(name);
                                      // The pointer refers to the string inside env_, so it holds
                                      // only until that entry is changed or erased. An unset name
                                      // gives null, as getenv does.
                                      return it == env_.end() ? nullptr : it->second.c_str();
                                  }};
        return KavoTool::WithAllCommands().Run(std::move(args), context);
    }

    static constexpr std::string_view kSecret = "command-line-secret";
    std::map<std::string, std::string> env_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(RestCommandsTest, DigestPrintsTheSixtyFourHexDigits) {
    ASSERT_EQ(Run({"digest", "--timestamp", "1700000000", "--url", "HTTPS://H/v1/a", "--body",
                   R"({"x":1})", "--secret", "s3cret"}),
              0)
        << err_.str();
    // This digest is a fixed literal, so the check does not lean on the helper hash used
    // elsewhere.
    EXPECT_EQ(out_.str(), "d66be6b0b538e2f649822ff6253bc4badfb5a702be590c2b23add87c72a5788a\n");
    ASSERT_EQ(Run({"digest", "--timestamp=5", "--url=https://h/v1", "--secret=k"}), 0);
    // Without a body nothing stands between timestamp and secret: "5", then "k", then the URL. The
    // call also covers the --name=value spelling of the flags.
    EXPECT_EQ(out_.str(), testing::IndependentSha256("5khttps://h/v1") + "\n");
}

TEST_F(RestCommandsTest, DigestRefusesMissingOrBadArguments) {
    EXPECT_EQ(Run({"digest", "--timestamp", "1", "--url", "https://h/v1"}), 2);
    EXPECT_NE(err_.str().find("--secret is required"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"digest", "--timestamp", "soon", "--url", "u", "--secret", "s"}), 2);
    EXPECT_NE(err_.str().find("--timestamp"), std::string::npos);
    // A stray word after complete flags is refused, and so is a flag whose value is absent, as in
    // the next call.
    EXPECT_EQ(Run({"digest", "--timestamp", "1", "--url", "u", "--secret", "s", "extra"}), 2);
    EXPECT_EQ(Run({"digest", "--timestamp"}), 2);
    EXPECT_TRUE(out_.str().empty());
}

TEST_F(RestCommandsTest, HeadersPrintsTheSignedSetInOrder) {
    const std::string url =
        "https://api.example.com/v1/user/me/conversionsandpayouts?limit=10&offset=0";
    ASSERT_EQ(Run({"headers", "--method", "GET", "--url", url, "--token", "tok", "--timestamp",
                   "1720105509", "--device-id", "dev-7", "--product", "numbrawl-1", "--app-version",
                   "1.2.3"}),
              0)
        << err_.str();
    // The whole text is compared, so header order matters as well as content. A GET adds no body
    // to the digest: timestamp, secret, then the URL with its query string. The app version given
    // as 1.2.3 comes out with two further versions joined by hyphens.
    EXPECT_EQ(out_.str(),
              "Content-Type: application/x-www-form-urlencoded\n"
              "Authorization: Bearer tok\n"
              "X-Kavo-Device-Id: dev-7\n"
              "X-Kavo-Product-Name: numbrawl-1\n"
              "X-Timestamp: 1720105509\n"
              "X-Kavo-Digest: " +
                  testing::IndependentSha256("1720105509" + std::string(kSecret) + url) +
                  "\n"
                  "X-Kavo-Digest-Version: 3\n"
                  "X-Kavo-App-Version: 1.2.3-1.1.7-1.0.0\n");
}

TEST_F(RestCommandsTest, HeadersOfAPostSignItsBody) {
    // The command line below has no --product, so the name has to come from the environment.
    env_["KAVO_PRODUCT_NAME"] = "numbrawl-1";
    ASSERT_EQ(Run({"headers", "--method", "POST", "--url", "https://h/v1/credit", "--body", "[1]",
                   "--timestamp", "9", "--device-id", "d"}),
              0)
        << err_.str();
    EXPECT_NE(out_.str().find("Content-Type: application/json\n"), std::string::npos);
    // No --token was given: the header is still printed, with the space after Bearer and nothing
    // behind it.
    EXPECT_NE(out_.str().find("Authorization: Bearer \n"), std::string::npos);
    EXPECT_NE(out_.str().find("X-Kavo-Digest: " +
                              testing::IndependentSha256("9[1]" + std::string(kSecret) +
                                                         "https://h/v1/credit")),
              std::string::npos);
}

TEST_F(RestCommandsTest, HeadersRefusesWhatCannotBeSigned) {
    const std::vector<std::string> base = {"--url", "https://h/v1", "--device-id",
                                           "d",     "--product",    "p"};
    // Appends the arguments of one case to a set of flags that is otherwise complete, so the
    // refusal comes from what the case adds. A copy goes to Run, and base stays unchanged for the
    // next case.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"headers"};
        args.insert(args.end(), base.begin(), base.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    };
    EXPECT_EQ(with({"--method", "PUT"}), 2);
    EXPECT_EQ(with({"--method", "GET", "--body", "{}"}), 2);
    EXPECT_EQ(with({"--method", "DELETE", "--body", "{}"}), 2);
    EXPECT_EQ(with({"--method", "GET", "--timestamp", "x"}), 2);
    EXPECT_EQ(Run({"headers", "--method", "GET", "--url", "u", "--product", "p"}), 1)
        << "no device id without a data folder";

    // The arguments are now good, but the stored secret was enciphered under the former key. The
    // command gets as far as deciphering and ends with 1, not 2.
    env_["KAVO_KEY_1"] = "some-other-key";
    EXPECT_EQ(with({"--method", "GET"}), 1);
    EXPECT_NE(err_.str().find("does not decipher"), std::string::npos) << err_.str();
    // The error text must not contain the plain secret.
    EXPECT_EQ(err_.str().find(kSecret), std::string::npos);
    EXPECT_TRUE(out_.str().empty());
}

}  // namespace
}  // namespace kavo
