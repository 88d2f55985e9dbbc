// The program killed with SIGKILL in the middle of a burst of credits keeps every credit it
// acknowledged, and no request is half-credited.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "TestSupport.h"
#include "tests/support/DevServerProcess.h"

namespace devtest {
namespace {

using namespace std::chrono_literals;

TEST(CrashTest, EveryAcknowledgedCreditSurvivesSigkill) {
    TempDir dir;
    const std::string secret = TestSettings(dir.Path()).digestSecret;
    std::string token;
    std::set<std::string> attempted, acknowledged;
    {
        testsupport::DevServerProcess child(dir.Path());
        ASSERT_TRUE(child.Start()) << "the program did not start";
        Reply up = PlainRequest(
            child.Origin(), "POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k",
            R"({"email":"crash@test.kavo.dev","password":"crash-pass","returnSecureToken":true})");
        ASSERT_EQ(up.status, 200) << up.body;
        token = Json(up)["idToken"];

        std::mutex mutex;
        std::atomic<bool> dead{false};
        std::vector<std::thread> clients;
        for (int t = 0; t < 4; ++t) {
            clients.emplace_back([&] {
                SignedClient c(child.Origin(), secret);
                c.token = token;
                while (!dead) {
                    const std::string id = NewGamePlayId();
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        attempted.insert(id);
                    }
                    Reply r = c.Post("/v1/credit", TestServer::CreditBody(id, 7, 7));
                    if (r.status == 200) {
                        std::lock_guard<std::mutex> lock(mutex);
                        acknowledged.insert(id);
                    } else if (r.status == 0) {
                        return;  // the server is gone
                    }
                }
            });
        }
        for (int i = 0; i < 400; ++i) {
            std::this_thread::sleep_for(10ms);
            std::lock_guard<std::mutex> lock(mutex);
            if (acknowledged.size() >= 150)
                break;
        }
        child.Kill();  // mid-burst: requests are in flight
        dead = true;
        for (auto& c : clients)
            c.join();
    }
    ASSERT_GE(acknowledged.size(), 50u);

    testsupport::DevServerProcess restarted(dir.Path());
    ASSERT_TRUE(restarted.Start()) << "the program did not restart on its data";
    SignedClient c(restarted.Origin(), secret);
    c.token = token;  // the signing key is kept with the data, so the token still holds
    for (const auto& id : acknowledged) {
        Reply r = c.Post("/v1/credit", TestServer::CreditBody(id, 7, 7));
        EXPECT_EQ(r.status, 409) << "an acknowledged credit was lost: " << r.body;
    }
    // Resending what was in flight credits it now or finds it credited, never in part.
    for (const auto& id : attempted) {
        if (acknowledged.count(id))
            continue;
        Reply r = c.Post("/v1/credit", TestServer::CreditBody(id, 7, 7));
        EXPECT_TRUE(r.status == 200 || r.status == 409) << r.body;
    }
    Reply me = c.Get("/v1/user/me");
    ASSERT_EQ(me.status, 200) << me.body;
    EXPECT_EQ(Json(me)["current_credit"].get<int64_t>(),
              static_cast<int64_t>(attempted.size()) * 8);
}

}  // namespace
}  // namespace devtest
