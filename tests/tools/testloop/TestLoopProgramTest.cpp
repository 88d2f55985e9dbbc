#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/ChildProgram.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/TempFolder.h"

namespace {

// The list in parentheses after `label` on the summary line ("" when there is none).
std::string ListAfter(const std::string& out, const std::string& label) {
    const size_t line = out.rfind("test loop: passed; ");
    const size_t at = line == std::string::npos ? line : out.find(label, line);
    if (at == std::string::npos)
        return "";
    const size_t end = out.find(')', at);
    return out.substr(at + label.size(), end - at - label.size());
}

struct CrawlRun {
    std::optional<int> status;
    std::string out;
};

// The game as a device-testing service launches it: headless, against `server`, on the data
// folder `data`, walking the platform in `language`; `shots` (may be empty) gets a picture
// after each step.
CrawlRun Crawl(const testsupport::DevServerProcess& server, const std::string& data,
               const std::string& language, const std::string& shots, const std::string& output) {
    const std::map<std::string, std::string> env = {
        {"SDL_VIDEODRIVER", "dummy"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"KAVO_REST_DOMAIN", server.ApiBase()},
        {"KAVO_AUTH_URL", server.Origin()},
        {"KAVO_PROBE_URL", server.Origin() + "/health"},
    };
    std::vector<std::string> argv = {NUMBRAWL_PROGRAM, "--test-loop-scenario", "1",  "--lang",
                                     language,         "--data-dir",           data, "--mute",
                                     "--platform-log"};
    if (!shots.empty()) {
        argv.push_back("--test-loop-shots");
        argv.push_back(shots);
    }
    e2e::ChildProgram game(argv, env, output);
    CrawlRun run;
    run.status = game.Wait(480);
    run.out = game.Output();
    return run;
}

class TestLoopProgram : public ::testing::TestWithParam<const char*> {};

// On a first launch, on a data folder and a devserver of its own: the crawl signs up, signs in
// and accepts the terms through the panels, then walks every screen it can reach.
TEST_P(TestLoopProgram, TheCrawlSignsInWalksEveryScreenAndEndsWithItsSummary) {
    const std::string language = GetParam();
    testsupport::TempFolder folder("testloop-" + language);
    testsupport::DevServerProcess server(folder.Path() + "/devserver");
    ASSERT_TRUE(server.Start()) << "the devserver did not start";
    const std::string shots = folder.Path() + "/shots";
    const bool withShots = language == "en";
    const CrawlRun run = Crawl(server, folder.Path() + "/data", language, withShots ? shots : "",
                               folder.Path() + "/game.out");
    const std::string& out = run.out;
    ASSERT_TRUE(run.status.has_value()) << "the loop did not end the app\n" << out;
    EXPECT_EQ(*run.status, 0) << out;
    const size_t summary = out.rfind("test loop: passed; ");
    ASSERT_NE(summary, std::string::npos) << out;
    // The run's own line, for whoever reads the test log.
    std::cout << out.substr(summary, out.find('\n', summary) - summary) << '\n';
    EXPECT_NE(out.find("pop-ups in this build, in language " + language), std::string::npos)
        << "the platform's screens are not in the language asked for\n"
        << out;
    // The sign-in panels are built: the test account signs in through them.
    EXPECT_NE(out.find("step 12: Login: tap login"), std::string::npos) << out;
    EXPECT_NE(out.find("WebRequester OnCallSucceed type = USER_LOGIN"), std::string::npos) << out;
    EXPECT_EQ(out.find("numbrawl-test"), std::string::npos) << "the password was written";
    EXPECT_GE(server.CountRequests("POST", "/v1/user/login", 200), 1);
    // Every screen of the build is walked but those nothing in this run can open: the
    // verification panel (the test account is verified), the payout's address confirmation
    // and the outdated app's pop-up.
    EXPECT_EQ(ListAfter(out, "not in this build: "), "") << out;
    EXPECT_EQ(ListAfter(out, "not in this product: "), "Transactions drawer, Drawer header") << out;
    EXPECT_EQ(ListAfter(out, "not visited: "),
              "VerifyEmail, pop-up UpdateApp, pop-up ConfirmAddress")
        << out;
    // The rows below the menu's and the FAQ's windows were dragged into view.
    EXPECT_NE(out.find("test loop: dragging the list by"), std::string::npos) << out;
    // The account-deletion pop-up was opened and closed: nothing was deleted.
    for (const std::string& line : server.AccessLog())
        EXPECT_EQ(line.find("\"method\":\"DELETE\""), std::string::npos) << line;
    if (withShots) {
        int pictures = 0;
        for (const auto& entry : std::filesystem::directory_iterator(shots))
            pictures += entry.path().extension() == ".png" ? 1 : 0;
        EXPECT_GE(pictures, 200) << "one picture per step that ran";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TestLoopProgram, ::testing::Values("en", "th", "ja"));

// A later launch on the same data folder and devserver: the account is remembered and signed
// in again at start-up, so the platform opens on the balance and the sign-in and terms steps
// are not needed; the rest is walked as before.
TEST(TestLoopProgramAgain, ASecondRunOnTheSameDataWalksFromTheBalance) {
    testsupport::TempFolder folder("testloop-again");
    testsupport::DevServerProcess server(folder.Path() + "/devserver");
    ASSERT_TRUE(server.Start()) << "the devserver did not start";
    const std::string data = folder.Path() + "/data";
    const CrawlRun first = Crawl(server, data, "en", "", folder.Path() + "/first.out");
    ASSERT_EQ(first.status, std::optional<int>(0)) << first.out;
    const CrawlRun second = Crawl(server, data, "en", "", folder.Path() + "/second.out");
    ASSERT_TRUE(second.status.has_value()) << second.out;
    EXPECT_EQ(*second.status, 0) << second.out;
    EXPECT_NE(second.out.find("not needed \"Login: tap login\": Login is not open"),
              std::string::npos)
        << second.out;
    EXPECT_EQ(ListAfter(second.out, "not visited: "),
              "Register, Login, VerifyEmail, AcceptTerms, pop-up UpdateApp, pop-up "
              "ConfirmAddress")
        << second.out;
}

TEST(TestLoopProgramFlags, AnUnknownLanguageIsRefusedWithAMessage) {
    testsupport::TempFolder folder("testloop-lang");
    e2e::ChildProgram game({NUMBRAWL_PROGRAM, "--test-loop-scenario", "1", "--lang", "../x",
                            "--data-dir", folder.Path() + "/data"},
                           {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                           folder.Path() + "/game.out");
    const auto status = game.Wait(60);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 2) << game.Output();
    EXPECT_NE(game.Output().find("--lang ../x: there is no such term table"), std::string::npos)
        << game.Output();
}

}  // namespace
