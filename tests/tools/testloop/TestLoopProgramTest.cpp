#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/ChildProgram.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/TempFolder.h"

namespace {

// The game as a device-testing service launches it: headless, against the devserver on a
// data folder of its own, walking the platform in a language and ending with its verdict.
TEST(TestLoopProgram, TheCrawlSignsInWalksWhatIsBuiltAndEndsWithItsSummaryInEachLanguage) {
    for (const char* language : {"en", "th", "ja"}) {
        SCOPED_TRACE(language);
        testsupport::TempFolder folder(std::string("testloop-") + language);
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
        const bool withShots = std::string(language) == "en";
        if (withShots) {
            argv.push_back("--test-loop-shots");
            argv.push_back(shots);
        }
        e2e::ChildProgram game(argv, env, folder.Path() + "/game.out");
        const auto status = game.Wait(180);
        const std::string out = game.Output();
        ASSERT_TRUE(status.has_value()) << "the loop did not end the app\n" << out;
        EXPECT_EQ(*status, 0) << out;
        EXPECT_NE(out.find("test loop: passed; "), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("pop-ups in this build, in language ") + language),
                  std::string::npos)
            << "the platform's screens are not in the language asked for\n"
            << out;
        // The sign-in panels are built: the test account signs in through them.
        EXPECT_NE(out.find("step 12: Login: tap login"), std::string::npos) << out;
        EXPECT_NE(out.find("WebRequester OnCallSucceed type = USER_LOGIN"), std::string::npos)
            << out;
        EXPECT_EQ(out.find("numbrawl-test"), std::string::npos) << "the password was written";
        // The back end saw the sign-in.
        EXPECT_GE(server.CountRequests("POST", "/v1/user/login", 200), 1);
        if (withShots) {
            int pictures = 0;
            for (const auto& entry : std::filesystem::directory_iterator(shots))
                pictures += entry.path().extension() == ".png" ? 1 : 0;
            EXPECT_GE(pictures, 4) << "one picture per step that ran";
        }
    }
}

TEST(TestLoopProgram, AnUnknownLanguageIsRefusedWithAMessage) {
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
