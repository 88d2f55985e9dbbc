// The program killed with SIGKILL in the middle of a burst of credits keeps every credit it
// acknowledged, and no request is half-credited.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "TestSupport.h"

namespace devtest {
namespace {

using namespace std::chrono_literals;

// The devserver program as a child process of the test, on a given data folder.
class ChildServer {
  public:
    explicit ChildServer(const std::string& dataDir) {
        portFile_ = dataDir + "/port.txt";
        std::remove(portFile_.c_str());
        const std::string log = dataDir + "/program.log";
        pid_ = fork();
        if (pid_ == 0) {
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(out, 1);
            dup2(out, 2);
            int none = open("/dev/null", O_RDONLY);
            dup2(none, 0);
            execl(KAVO_DEVSERVER_PROGRAM, KAVO_DEVSERVER_PROGRAM, "--data-dir", dataDir.c_str(),
                  "--port", "0", "--port-file", portFile_.c_str(), "--pbkdf2-iterations", "1000",
                  "--access-log", "off", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 300 && port_ == 0; ++i) {
            std::this_thread::sleep_for(50ms);
            std::ifstream in(portFile_);
            in >> port_;
        }
    }
    ~ChildServer() { Kill(); }

    int Port() const { return port_; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string portFile_;
};

TEST(CrashTest, EveryAcknowledgedCreditSurvivesSigkill) {
    TempDir dir;
    const std::string secret = TestSettings(dir.Path()).digestSecret;
    std::string token;
    std::set<std::string> attempted, acknowledged;
    {
        ChildServer child(dir.Path());
        ASSERT_GT(child.Port(), 0) << "the program did not start";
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

    ChildServer restarted(dir.Path());
    ASSERT_GT(restarted.Port(), 0) << "the program did not restart on its data";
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
