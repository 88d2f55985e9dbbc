/*
 * Starts a devserver for each test, signs the seeded member in through the command line tool and
 * prints the logs when a test fails. The tool and a game started on the same data folder share one
 * installation.
 */
#include "MemberRoadFixture.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/game/GameSceneFixture.h"
#include "tools/kavo/KavoTool.h"

namespace e2e {

MemberRoadFixture::MemberRoadFixture() : server_(serverData_.Path()) {}

void MemberRoadFixture::SetUp() {
    ASSERT_TRUE(server_.Start()) << "the devserver did not start";
}

void MemberRoadFixture::TearDown() {
    // Setting the variable is enough, whatever its value.
    if (!HasFailure() && std::getenv("NUMBRAWL_E2E_SHOW_LOG") == nullptr)
        return;
    // What the road looked like, for the one reading a failure.
    std::cout << "--- platform log ---\n";
    for (const std::string& line : logs_.Lines())
        std::cout << line << "\n";
    std::cout << "--- devserver access log ---\n";
    for (const std::string& line : server_.AccessLog())
        std::cout << line << "\n";
}

// Call it before the game is made. A failed assertion leaves only this method, so the test itself
// goes on.
void MemberRoadFixture::SignInWithTool() {
    const HeadlessNumbrawl::Environment environment(server_, appData_.Path());
    std::ostringstream out, err;
    kavo::KavoTool::Context context{out, err, Numbrawl::testing::AssetFolder(),
                                    environment.Lookup()};
    ASSERT_EQ(kavo::KavoTool::WithAllCommands().Run(
                  {"auth", "signin", "--email", kMember, "--password", kMemberPassword}, context),
              0)
        << err.str();
}

}  // namespace e2e
