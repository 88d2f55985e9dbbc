#pragma once

#include <gtest/gtest.h>

#include "HeadlessNumbrawl.h"
#include "tests/platform/LogCapture.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/TempFolder.h"

namespace e2e {

// The seed's member account.
inline constexpr const char* kMember = "tester@numbrawl.dev";
inline constexpr const char* kMemberPassword = "numbrawl-test";

// A road against the devserver program with a data folder of the game's own: the server
// starts before each test, and a failed test (or NUMBRAWL_E2E_SHOW_LOG=1) prints the
// platform's log and the server's access log.
class MemberRoadFixture : public ::testing::Test {
  protected:
    MemberRoadFixture();
    void SetUp() override;
    void TearDown() override;

    // Signs the member in with the kavo tool, which keeps the session in the installation's
    // preference store; the game then starts signed in.
    void SignInWithTool();

    kavo::testing::LogCapture logs_;
    testsupport::TempFolder serverData_{"numbrawl-e2e-server"};
    testsupport::TempFolder appData_{"numbrawl-e2e-app"};
    DevServerProcess server_;
};

}  // namespace e2e
