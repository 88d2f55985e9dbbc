#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "platform/account/UserAccountData.h"
#include "platform/economy/PendingCreditStore.h"
#include "platform/economy/TokensManager.h"
#include "platform/facade/POPUP_TYPE.h"
#include "platform/facade/PanelTypes.h"
#include "platform/facade/SystemManager.h"
#include "tests/platform/auth/AuthRig.h"
#include "tests/platform/auth/LocalDevServer.h"

namespace kavo::testing {
namespace {

// A credit whose answer was lost is kept and sent again; the devserver credits the game play
// once and answers the copy as already credited, which ends the kept request.
TEST(DurableCreditDevServerTest, ACreditSentAgainIsCreditedOnce) {
    LocalDevServer server;
    TempFolder data;
    LogCapture logs;
    const std::string email = LocalDevServer::NewEmail("credit-once");
    server.CreateAccount(email, "credit-pass", true);

    AuthRig rig(server, data.Path());
    rig.Load();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.authentication->AttemptedAutoLoginComplete(); }));
    rig.panels.Show(PanelTypes::Login);
    rig.firebase->signInUser(email, "credit-pass");
    ASSERT_TRUE(rig.RunUntil([&] { return rig.user->UserID() > 0; }, 3000));
    // The platform start-up takes in the product and the earning status.
    rig.RunUntil([] { return false; }, 40);
    ASSERT_NE(rig.facade->GetSystemManager(), nullptr);
    EXPECT_TRUE(rig.facade->GetSystemManager()->HasAppProductName());
    EXPECT_TRUE(rig.facade->CanEarnActiveCredits());

    auto opened =
        PendingCreditStore::Open(std::filesystem::path(data.Path()) / "pending-credits.db");
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    PendingCreditStore store = std::move(opened.Value());
    TokensManager tokens(rig.keys, *rig.prefs);
    tokens.SetFacade(rig.facade);
    tokens.SetUserData(rig.user.get());
    tokens.SetPendingCredits(&store);
    rig.facade->SetTokensManager(&tokens);
    tokens.Initialize(rig.parts.restAPI);

    tokens.NewGameStarted();
    tokens.UpdateGameTime(2.0f);
    tokens.GameOver(12, 0);
    tokens.SetTokenRequestValues(false);
    tokens.RewardUserTokensForGameSession(true);
    const std::vector<AddTokensData> sent = tokens.PrevRequestTokenData();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.transport.CountFinished("/v1/credit", 200) == 1; }));
    ASSERT_TRUE(rig.RunUntil([&] { return store.All().empty(); }));
    const int64_t credited = rig.user->CurrentTokens();
    EXPECT_GT(credited, 0);

    // The answer is taken as lost: the same request is kept and sent again.
    ASSERT_TRUE(store.Keep(rig.user->UserID(), sent).Ok());
    tokens.OnConnectionBack();
    ASSERT_TRUE(rig.RunUntil([&] { return store.All().empty(); }));
    EXPECT_EQ(rig.transport.CountFinished("/v1/credit", 409), 1u);
    EXPECT_EQ(rig.transport.CountFinished("/v1/credit", 200), 1u);
    EXPECT_EQ(rig.user->CurrentTokens(), credited);
    rig.facade->SetTokensManager(nullptr);
}

// A kept credit sent again at the next start, after the back end switched earning off: its
// refusal is routed as a first send's is. Earning goes off on the device, the back end's
// message is shown once, and the kept request is dropped, since the back end answered it.
TEST(DurableCreditDevServerTest, AResendRefusedBecauseEarningIsOffSwitchesEarningOff) {
    LocalDevServer server;
    TempFolder data;
    LogCapture logs;
    const std::string email = LocalDevServer::NewEmail("credit-off");
    server.CreateAccount(email, "credit-pass", true);

    AuthRig rig(server, data.Path());
    rig.Load();
    rig.parts.systemManager->SetPopUpManager(&rig.popUps);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.authentication->AttemptedAutoLoginComplete(); }));
    rig.panels.Show(PanelTypes::Login);
    rig.firebase->signInUser(email, "credit-pass");
    ASSERT_TRUE(rig.RunUntil([&] { return rig.user->UserID() > 0; }, 3000));
    rig.RunUntil([] { return false; }, 40);
    ASSERT_TRUE(rig.facade->CanEarnActiveCredits());

    auto opened =
        PendingCreditStore::Open(std::filesystem::path(data.Path()) / "pending-credits.db");
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    PendingCreditStore store = std::move(opened.Value());
    // A credit of an earlier run that got no answer.
    const std::string play = "abcd1234-abcd1234-abcd1234-abcd1234";
    ASSERT_TRUE(
        store
            .Keep(rig.user->UserID(),
                  {AddTokensData{12, "numbrawl-1", "numbrawl", "numbrawl_score", play, 20, 12},
                   AddTokensData{1, "numbrawl-1", "numbrawl", "numbrawl_ad_watched", play, 20, 1}})
            .Ok());
    const LocalDevServer::Reply off = server.Post("/dev/system", R"({"active":false})");
    ASSERT_EQ(off.status, 200) << off.body;

    TokensManager tokens(rig.keys, *rig.prefs);
    tokens.SetFacade(rig.facade);
    tokens.SetUserData(rig.user.get());
    tokens.SetPendingCredits(&store);
    rig.facade->SetTokensManager(&tokens);
    tokens.Initialize(rig.parts.restAPI);  // sends the kept credit again
    ASSERT_TRUE(rig.RunUntil([&] { return rig.transport.CountFinished("/v1/credit", 403) == 1; }));
    rig.RunUntil([] { return false; }, 4);

    EXPECT_FALSE(rig.facade->CanEarnActiveCredits()) << "earning stayed on";
    EXPECT_EQ(
        rig.log.Count("popup:" + std::to_string(static_cast<int>(POPUP_TYPE::SYSTEM_MESSAGE))), 1u)
        << "the back end's message was not shown";
    EXPECT_TRUE(store.All().empty()) << "the refused credit stayed kept";
    // Sent again on reconnecting, nothing goes: the refusal ended it.
    tokens.OnConnectionBack();
    rig.RunUntil([] { return false; }, 4);
    EXPECT_EQ(rig.transport.CountFinished("/v1/credit", 403), 1u);
    rig.facade->SetTokensManager(nullptr);
}

}  // namespace
}  // namespace kavo::testing
