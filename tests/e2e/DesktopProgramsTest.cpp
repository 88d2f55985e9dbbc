// The programs a player starts, run as the player runs them: scripts/run with its devserver,
// and the game itself on a data folder. Games run headless (SDL's dummy video driver) for a
// few seconds each; every devserver listens on a free loopback port, never on the usual one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "engine/services/SqlitePrefs.h"
#include "tests/support/TempFolder.h"

namespace e2e {
namespace {

using testsupport::TempFolder;

const std::string kScriptsRun = std::string(NUMBRAWL_SOURCE_DIR) + "/scripts/run";
const std::string kNumbrawl = std::string(NUMBRAWL_BINARY_DIR) + "/app/numbrawl";

// A listening loopback socket; the kernel accepts connections into its backlog, and nothing
// ever reads from them or answers.
class SilentPort {
  public:
    SilentPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() { close(fd_); }
    int Port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

int FreePort() {
    SilentPort probe;
    return probe.Port();
}

// Whether something answers GET /health on the port with 200, within a second.
bool Answers(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    timeval limit{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    bool ok = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET /health HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        char reply[64] = {};
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) > 0 &&
            recv(fd, reply, sizeof reply - 1, 0) > 12)
            ok = std::string(reply).find(" 200") != std::string::npos;
    }
    close(fd);
    return ok;
}

bool Eventually(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// scripts/run against a port and records of its own, on the dev build.
class ScriptsRunTest : public ::testing::Test {
  protected:
    ~ScriptsRunTest() override {
        // A devserver left behind by a failed test is stopped here.
        std::ifstream pidFile(State() + "/port-" + std::to_string(port_) + "/devserver.pid");
        pid_t pid = 0;
        if (pidFile >> pid && pid > 0)
            kill(pid, SIGKILL);
    }
    std::map<std::string, std::string> Environment() const {
        return {{"KAVO_RUN_BIN", NUMBRAWL_BINARY_DIR},
                {"KAVO_RUN_PORT", std::to_string(port_)},
                {"KAVO_RUN_STATE", State()},
                {"KAVO_DEVSERVER_DATA_DIR", folder_.Path() + "/devserver"},
                {"SDL_VIDEODRIVER", "dummy"},
                {"SDL_AUDIODRIVER", "dummy"}};
    }
    // scripts/run opening a game for `seconds` on a data folder of its own.
    std::unique_ptr<ChildProgram> Game(const std::string& name, double seconds) {
        const std::string data = folder_.Path() + "/" + name;
        return std::make_unique<ChildProgram>(
            std::vector<std::string>{"/bin/bash", kScriptsRun, "--seconds", std::to_string(seconds),
                                     "--data-dir", data},
            Environment(), folder_.Path() + "/" + name + ".out");
    }
    std::string State() const { return folder_.Path() + "/state"; }

    TempFolder folder_{"numbrawl-run"};
    int port_ = FreePort();
};

TEST_F(ScriptsRunTest, GivesUpOnAPortThatAcceptsButNeverAnswers) {
    SilentPort silent;
    port_ = silent.Port();
    auto run = Game("silent", 1);
    const std::optional<int> status = run->Wait(30);
    ASSERT_TRUE(status.has_value()) << "scripts/run hangs on a silent port";
    EXPECT_NE(*status, 0);
    const std::string out = run->Output();
    EXPECT_NE(out.find("127.0.0.1:" + std::to_string(port_)), std::string::npos) << out;
    EXPECT_NE(out.find("does not answer"), std::string::npos) << out;
    if (std::filesystem::exists("/usr/bin/ss") || std::filesystem::exists("/bin/ss")) {
        EXPECT_NE(out.find("numbrawl_progr"), std::string::npos) << "names what holds the port\n"
                                                                 << out;
    }
    EXPECT_EQ(out.find("starting the local devserver"), std::string::npos) << out;
}

TEST_F(ScriptsRunTest, TheDevserverStaysWhileAnotherGameUsesIt) {
    auto first = Game("first", 12);
    ASSERT_TRUE(Eventually([&] { return Answers(port_); }, 30)) << first->Output();
    auto second = Game("second", 1);
    ASSERT_EQ(second->Wait(40), 0) << second->Output();
    EXPECT_NE(second->Output().find("sharing the devserver"), std::string::npos)
        << second->Output();
    EXPECT_NE(second->Output().find("stays for the 1 other game"), std::string::npos)
        << second->Output();
    ASSERT_FALSE(first->Wait(0).has_value()) << "the first game ended too early\n"
                                             << first->Output();
    EXPECT_TRUE(Answers(port_)) << "the devserver went while the first game still used it";

    ASSERT_EQ(first->Wait(60), 0) << first->Output();
    EXPECT_TRUE(Eventually([&] { return !Answers(port_); }, 10))
        << "the last game to end stops the devserver it started";
}

TEST(NumbrawlProgram, ASecondGameOnTheSameDataFolderSaysSoAndExits) {
    TempFolder folder("numbrawl-lock");
    const std::string data = folder.Path() + "/data";
    const std::map<std::string, std::string> env = {{"SDL_VIDEODRIVER", "dummy"},
                                                    {"SDL_AUDIODRIVER", "dummy"}};
    auto game = [&](const std::string& name, const std::string& seconds) {
        return std::make_unique<ChildProgram>(
            std::vector<std::string>{kNumbrawl, "--no-platform", "--seconds", seconds, "--data-dir",
                                     data},
            env, folder.Path() + "/" + name + ".out");
    };
    auto first = game("first", "20");
    const std::string lockFile = data + "/numbrawl.lock";
    ASSERT_TRUE(Eventually(
        [&] {
            std::ifstream in(lockFile);
            pid_t pid = 0;
            return static_cast<bool>(in >> pid) && pid == first->Pid();
        },
        30))
        << first->Output();

    auto second = game("second", "2");
    ASSERT_EQ(second->Wait(30), 1) << second->Output();
    const std::string out = second->Output();
    EXPECT_NE(out.find("already running on the data folder " + data), std::string::npos) << out;
    EXPECT_NE(out.find("process " + std::to_string(first->Pid())), std::string::npos) << out;
    EXPECT_FALSE(first->Wait(0).has_value()) << "the first game goes on";
}

// The game ends the process at once when its frame loop ends, without freeing its scene: what
// it stored must be on disk by then, and the data folder free for the next start.
TEST(NumbrawlProgram, AGameThatEndsHasKeptWhatItStoredAndLeavesItsFolderFree) {
    TempFolder folder("numbrawl-end");
    const std::string data = folder.Path() + "/data";
    const std::map<std::string, std::string> env = {{"SDL_VIDEODRIVER", "dummy"},
                                                    {"SDL_AUDIODRIVER", "dummy"}};
    auto game = [&](const std::string& name) {
        return std::make_unique<ChildProgram>(
            std::vector<std::string>{kNumbrawl, "--seconds", "1", "--data-dir", data}, env,
            folder.Path() + "/" + name + ".out");
    };
    auto first = game("first");
    ASSERT_EQ(first->Wait(60), 0) << first->Output();
    {
        // The launch the platform counted, read back through the store's own checks.
        auto prefs = engine::SqlitePrefs::Open(data + "/prefs.sqlite3");
        ASSERT_TRUE(prefs) << prefs.Error();
        EXPECT_TRUE(prefs.Value()->HasKey("ga_su_launch"));
        EXPECT_FALSE(std::filesystem::exists(data + "/prefs.sqlite3.damaged"));
    }
    auto second = game("second");
    ASSERT_EQ(second->Wait(60), 0) << second->Output();
    EXPECT_EQ(second->Output().find("already running"), std::string::npos) << second->Output();
}

}  // namespace
}  // namespace e2e
