/*
 * Tests the kavo command-line tool at two levels. Run calls it in-process, with string streams for
 * its output and a map in place of the environment, and returns the exit status; the last test
 * starts the built program through a shell. Each test has its own temporary folder, which
 * WriteStore can fill with a preference store written through the account classes. The dump tests
 * then read that store back through the tool, so both sides have to agree on keys and formats.
 */
#include "tools/kavo/KavoTool.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Encryption.h"
#include "engine/services/SqlitePrefs.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/PlatformSettings.h"
#include "platform/core/SoundSettings.h"

namespace kavo {
namespace {

namespace fs = std::filesystem;

class KavoToolTest : public ::testing::Test {
  protected:
    KavoToolTest() {
        engine::Log::SetConsoleEcho(false);
        // The test's name and the process id make the folder unique, so tests that run in parallel
        // do not share a store.
        folder_ = fs::temp_directory_path() /
                  ("kavo-tool-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        // Process ids are used again, so a folder may be left over from a run that did not get to
        // its destructor.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~KavoToolTest() override {
        fs::remove_all(folder_);
        engine::Log::SetConsoleEcho(true);
    }

    int Run(std::vector<std::string> args) {
        // Both streams are emptied first, so after each call they hold the output of that call
        // alone.
        out_.str("");
        err_.str("");
        KavoTool::Context context{out_, err_, NUMBRAWL_ASSET_DIR,
                                  [this](const char* name) -> const char* {
                                      auto it = env_.find(name);
                                      return it == env_.end() ? nullptr : it->second.c_str();
                                  }};
        return KavoTool::WithAllCommands().Run(std::move(args), context);
    }

    // A store written by the account record, as the game writes it.
    void WriteStore(const engine::StorageKeys& keys) {
        auto prefs = engine::SqlitePrefs::Open(folder_ / PlatformSettings::kPrefsFileName);
        // A failed assertion leaves this helper only; the calling test goes on and fails at its
        // own checks.
        ASSERT_TRUE(prefs.Ok()) << prefs.Error();
        ProtectedPreferences protectedPrefs(*prefs.Value(), keys);
        UserAccountData account(protectedPrefs);
        account.LoadLastUserValues();
        account.SetUserData("id-token-123", "Player@Example.com", "hunter22", true);
        account.SetRefreshToken("refresh-456");
        account.SetLastIOTAEntry("");
        account.SetUserAgreedToTerms(true);
        account.SetNewLanguageChoice(3, "fr");
        // Written through the protected layer, so this value is stored encrypted. The calls on the
        // store itself below leave theirs as they are.
        protectedPrefs.WriteText("veres_k_player@example.com", "1");
        prefs.Value()->SetInt("nb_best", 42);
        // Plain text under a key that the dump reads as an encrypted int, so decoding it has to
        // fail.
        prefs.Value()->SetString("pva_k", "damaged!");
        // Keys outside the platform's layout.
        prefs.Value()->SetInt("other_game_level", 7);
        prefs.Value()->SetString("other_game_note", "left by another build");
        // A newline, quotes, a control character and a byte that is not valid UTF-8: each would
        // break the one-line output if it were printed raw.
        prefs.Value()->SetString("other_game_lines", "two\nlines \"quoted\"\x01\xff");
    }

    fs::path folder_;
    std::map<std::string, std::string> env_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(KavoToolTest, EncryptAndDecryptRoundTrip) {
    ASSERT_EQ(Run({"encrypt", "--key1", "abc", "--key2", "0123456789abcdef", "hello"}), 0);
    // The stored form is spelled out because a round trip alone would still pass if the format
    // changed, and values stored earlier could then no longer be read.
    EXPECT_EQ(out_.str(), "RtyB1UqBF3MHys8Tb+e1Hw==\n");
    ASSERT_EQ(
        Run({"decrypt", "--key1", "abc", "--key2", "0123456789abcdef", "RtyB1UqBF3MHys8Tb+e1Hw=="}),
        0);
    EXPECT_EQ(out_.str(), "hello\n");

    // The configured development keys when no keys are given; a text may start with "--".
    ASSERT_EQ(Run({"encrypt", "--", "--not-a-flag"}), 0);
    // Drops the newline that ends the output. The length is at least 1 here, since the command has
    // just succeeded and prints one.
    const std::string stored = out_.str().substr(0, out_.str().size() - 1);
    ASSERT_EQ(Run({"decrypt", stored}), 0);
    EXPECT_EQ(out_.str(), "--not-a-flag\n");
    env_["KAVO_KEY_1"] = "other-key-text!";
    // A key from the environment takes the place of the configured one, so the text encrypted a
    // moment ago can no longer be read.
    ASSERT_EQ(Run({"decrypt", stored}), 1);
}

TEST_F(KavoToolTest, InvalidInputGivesOneLineOnStderrAndStatusOne) {
    // The second text is valid base64 but gives 15 bytes where the full value gives 16; the last
    // one lacks its padding.
    for (const char* bad : {"not base64", "RtyB1UqBF3MHys8Tb+e1", "", "RtyB1UqBF3MHys8Tb+e1Hw"}) {
        EXPECT_EQ(Run({"decrypt", bad}), 1) << bad;
        EXPECT_EQ(out_.str(), "");
        const std::string err = err_.str();
        ASSERT_FALSE(err.empty());
        // The first newline is also the last character, so the message is exactly one line.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
    // Status 2 stands for a command line of the wrong shape: too few or too many texts, or an
    // unknown or absent command. A flag that lacks its value gives 1 instead.
    EXPECT_EQ(Run({"decrypt"}), 2);
    EXPECT_EQ(Run({"encrypt", "a", "b"}), 2);
    EXPECT_EQ(Run({"encrypt", "--key1"}), 1);
    EXPECT_EQ(Run({"frobnicate"}), 2);
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"help"}), 0);
    EXPECT_NE(out_.str().find("prefs dump"), std::string::npos);
}

// The settings file named on the command line serves every setting of the command, the
// digest secret included (the header set's digest proves which secret signed it).
TEST_F(KavoToolTest, HeadersSignWithTheSecretOfTheNamedSettingsFile) {
    // The secret is encrypted with the keys that stand in the same file, so the tool can read it
    // only if it takes the keys from there as well.
    const std::string secret =
        engine::Encryption::Encrypt("k1", "k2", "secret-of-the-named-file").Value();
    fs::path file = folder_ / "other.json";
    std::ofstream(file) << R"({"KEY_1":"k1","KEY_2":"k2","digest_secret":")" << secret << R"("})";
    ASSERT_EQ(Run({"headers", "--settings", file.string(), "--method", "GET", "--url",
                   "http://127.0.0.1:8787/v1/system", "--timestamp", "7", "--device-id", "d",
                   "--product", "p"}),
              0)
        << err_.str();
    std::string headers = out_.str();
    // The digest command gets the plain secret together with the same timestamp and URL, so equal
    // digests show that the headers were signed with the file's secret.
    ASSERT_EQ(Run({"digest", "--timestamp", "7", "--url", "http://127.0.0.1:8787/v1/system",
                   "--secret", "secret-of-the-named-file"}),
              0)
        << err_.str();
    std::string digest = out_.str();
    while (!digest.empty() && digest.back() == '\n')
        digest.pop_back();
    // The newline in the searched text pins the end of the value, so a longer digest that merely
    // starts the same does not match.
    EXPECT_NE(headers.find("X-Kavo-Digest: " + digest + "\n"), std::string::npos) << headers;
}

TEST_F(KavoToolTest, PrefsDumpShowsAStoreWrittenByTheAccountRecord) {
    // The dump below gets no key flags, so these have to be the keys of the configured settings.
    WriteStore(engine::StorageKeys{"numbrawl-dev-k1", "numbrawl-dev-iv2"});
    ASSERT_EQ(Run({"prefs", "dump", "--data-dir", folder_.string()}), 0) << err_.str();
    const std::string dump = out_.str();
    EXPECT_NE(dump.find("lue_k\tencrypted text\t\"Player@Example.com\"\n"), std::string::npos)
        << dump;
    // The stored value is a single space, which the quotes make visible.
    EXPECT_NE(dump.find("liae_k\tencrypted text\t\" \"\n"), std::string::npos);
    EXPECT_NE(dump.find("lrul_k\tencrypted int\t\"3\"\n"), std::string::npos);
    EXPECT_NE(dump.find("nb_best\tplain int\t42\n"), std::string::npos);
    EXPECT_NE(dump.find("veres_k_player@example.com\tencrypted text\t\"1\"\n"), std::string::npos);
    // A value that cannot be decoded is reported on its own line, and the dump still ends with
    // status 0.
    EXPECT_NE(dump.find("pva_k\tencrypted int\tdamaged"), std::string::npos);
    // Tokens are masked; the password was never stored at all.
    EXPECT_EQ(dump.find("id-token-123"), std::string::npos);
    EXPECT_EQ(dump.find("refresh-456"), std::string::npos);
    EXPECT_EQ(dump.find("hunter22"), std::string::npos);
    EXPECT_NE(dump.find("lufbat_k\tencrypted text\t****"), std::string::npos);
    // Every key of the store is listed, those outside the layout too (their texts masked).
    EXPECT_NE(dump.find("other_game_level\tunknown key, plain int\t7\n"), std::string::npos);
    // A masked text of an unknown key shows its length only: left by another build has 21
    // characters.
    EXPECT_NE(dump.find("other_game_note\tunknown key, text\t21 bytes"), std::string::npos);
    EXPECT_EQ(dump.find("left by another build"), std::string::npos);

    // The folder is given here in the form with an equals sign, the other spelling the tool
    // accepts.
    ASSERT_EQ(Run({"prefs", "dump", "--show-secrets", "--data-dir=" + folder_.string()}), 0);
    EXPECT_NE(out_.str().find("lufbat_k\tencrypted text\t\"id-token-123\"\n"), std::string::npos);
    EXPECT_NE(out_.str().find("lup_k\tencrypted text\t\"refresh-456\"\n"), std::string::npos);
    EXPECT_EQ(out_.str().find("hunter22"), std::string::npos);
    EXPECT_NE(out_.str().find("other_game_note\tunknown key, text\t\"left by another build\""),
              std::string::npos);
    // A text stays on its line, escaped as a JSON string.
    EXPECT_NE(out_.str().find("other_game_lines\tunknown key, text\t"
                              "\"two\\nlines \\\"quoted\\\"\\u0001\xef\xbf\xbd\"\n"),
              std::string::npos)
        << out_.str();
}

TEST_F(KavoToolTest, SoundSetsTheGamesSwitchesInTheDataFolder) {
    const std::string dir = "--data-dir=" + folder_.string();
    // With no switch named the command only prints the state, and in an empty store both switches
    // count as on.
    ASSERT_EQ(Run({"sound", dir}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "effects on\nmusic on\n");
    // A switch that is not named keeps its value; the next call sets two with one command.
    ASSERT_EQ(Run({"sound", "music", "off", dir}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "effects on\nmusic off\n");
    ASSERT_EQ(Run({"sound", "effects", "off", "music", "on", dir}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "effects off\nmusic on\n");
    {
        auto prefs = engine::SqlitePrefs::Open(folder_ / PlatformSettings::kPrefsFileName);
        ASSERT_TRUE(prefs.Ok()) << prefs.Error();
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(prefs.Value()->GetInt(SoundSettings::KEY_EFFECTS, -1), 0);
        EXPECT_EQ(prefs.Value()->GetInt(SoundSettings::KEY_MUSIC, -1), 1);
    }
    // A switch without a value, an unknown value and an unknown switch are all usage errors.
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"sound", "effects"}, {"sound", "effects", "loud"}, {"sound", "volume", "on"}}) {
        std::vector<std::string> args = bad;
        args.push_back(dir);
        EXPECT_EQ(Run(args), 2) << args[1];
        EXPECT_NE(err_.str().find("kavo sound: expected"), std::string::npos) << err_.str();
    }
    // The test's environment map is empty, so there is no data folder to fall back on.
    EXPECT_EQ(Run({"sound", "music", "off"}), 1) << "no data folder";
}

TEST_F(KavoToolTest, PrefsDumpRefusesAFolderWithoutAStore) {
    EXPECT_EQ(Run({"prefs", "dump", "--data-dir", (folder_ / "nothing").string()}), 1);
    EXPECT_NE(err_.str().find("no preference store"), std::string::npos);
    // Opening a store could create it, so this makes sure that the refusal leaves nothing behind.
    EXPECT_FALSE(fs::exists(folder_ / "nothing"));
    EXPECT_EQ(Run({"prefs", "dump"}), 1);
    EXPECT_EQ(Run({"prefs", "dump", "--data-dir", folder_.string(), "--bogus"}), 2);
}

// The real program, as a developer runs it.
std::string RunProgram(const std::string& arguments, int& status) {
    // popen reads standard output only, so standard error is merged into it. The arguments pass
    // through a shell, which is why callers put quotes around texts and paths.
    std::string command = std::string(KAVO_PROGRAM) + " " + arguments + " 2>&1";
    // Closes the pipe if appending to the output throws.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    std::array<char, 256> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        output.append(buffer.data(), n);
    // The exit status comes from pclose, so the pointer is released first; otherwise its deleter
    // would close the same pipe a second time.
    status = WEXITSTATUS(pclose(pipe.release()));
    return output;
}

TEST_F(KavoToolTest, ProgramRoundTripsAndDumps) {
    int status = -1;
    std::string stored = RunProgram("encrypt 'round trip'", status);
    ASSERT_EQ(status, 0) << stored;
    // Without its newline the text fits inside the quotes of the next command.
    stored.pop_back();
    EXPECT_EQ(RunProgram("decrypt '" + stored + "'", status), "round trip\n");
    EXPECT_EQ(status, 0);
    std::string error = RunProgram("decrypt '%%%'", status);
    EXPECT_EQ(status, 1);
    // Both streams arrive together here, so a single newline means that nothing else was printed
    // next to the message.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;

    // The program reads the real environment and not the map of the fixture, so the folder has to
    // be passed as an argument.
    WriteStore(engine::StorageKeys{"numbrawl-dev-k1", "numbrawl-dev-iv2"});
    std::string dump = RunProgram("prefs dump --data-dir '" + folder_.string() + "'", status);
    EXPECT_EQ(status, 0) << dump;
    EXPECT_NE(dump.find("lue_k\tencrypted text\t\"Player@Example.com\""), std::string::npos);
}

}  // namespace
}  // namespace kavo
