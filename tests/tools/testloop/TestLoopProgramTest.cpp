#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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

class TestLoopProgram : public ::testing::TestWithParam<const char*> {};

// The game as a device-testing service launches it: headless, against the devserver on a
// data folder of its own, walking the platform in a language and ending with its verdict.
TEST_P(TestLoopProgram, TheCrawlSignsInWalksEveryScreenAndEndsWithItsSummary) {
    const std::string language = GetParam();
    testsupport::TempFolder folder("testloop-" + language);
    testsupport::DevServerProcess server(folder.Path() + "/devserver");
    ASSERT_TRUE(server.Start()) << "the devserver did not start";
    const std::map<std::string, std::string> env = {
        {"SDL_VIDEODRIVER", "dummy"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"KAVO_REST_DOMAIN", server.ApiBase()},
        {"KAVO_AUTH_URL", server.Origin()},
        {"KAVO_PROBE_URL", server.Origin() + "/health"},
    };
    const std::string shots = folder.Path() + "/shots";
    std::vector<std::string> argv = {
        NUMBRAWL_PROGRAM, "--test-loop-scenario",  "1",      "--lang",        language,
        "--data-dir",     folder.Path() + "/data", "--mute", "--platform-log"};
    const bool withShots = language == "en";
    if (withShots) {
        argv.push_back("--test-loop-shots");
        argv.push_back(shots);
    }
    e2e::ChildProgram game(argv, env, folder.Path() + "/game.out");
    const auto status = game.Wait(480);
    const std::string out = game.Output();
    ASSERT_TRUE(status.has_value()) << "the loop did not end the app\n" << out;
    EXPECT_EQ(*status, 0) << out;
    EXPECT_NE(out.find("test loop: passed; "), std::string::npos) << out;
    EXPECT_NE(out.find("pop-ups in this build, in language " + language), std::string::npos)
        << "the platform's screens are not in the language asked for\n"
        << out;
    // The sign-in panels are built: the test account signs in through them.
    EXPECT_NE(out.find("step 12: Login: tap login"), std::string::npos) << out;
    EXPECT_NE(out.find("WebRequester OnCallSucceed type = USER_LOGIN"), std::string::npos) << out;
    EXPECT_EQ(out.find("numbrawl-test"), std::string::npos) << "the password was written";
    EXPECT_GE(server.CountRequests("POST", "/v1/user/login", 200), 1);
    // Every screen of the build is walked but those nothing in this run can open: the
    // verification panel (the test account is verified), the coming-soon panel (no button
    // leads to it), the payout's address confirmation and the outdated app's pop-up.
    EXPECT_EQ(ListAfter(out, "not in this build: "), "") << out;
    EXPECT_EQ(ListAfter(out, "not in this product: "),
              "Transactions drawer, Drawer header, Coming soon")
        << out;
    EXPECT_EQ(ListAfter(out, "not visited: "),
              "VerifyEmail, ComingSoon, pop-up UpdateApp, pop-up ConfirmAddress")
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
