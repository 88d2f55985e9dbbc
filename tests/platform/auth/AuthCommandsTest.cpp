/*
 * Runs the kavo tool's auth commands inside the test process and checks their exit status, printed
 * text, stored session and the mails the devserver sent. The fixture gives the tool string
 * streams, a map in place of the process environment and a temporary data folder. Commands of one
 * test share that folder, so the session a signup or signin stores is what a later refresh or
 * lookup starts from, and the order of runs matters. Status 0 comes with a line starting "ok
 * uid=", status 1 with "failed" and a reason word, and status 2 with an explanation on the error
 * stream.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LocalDevServer.h"
#include "engine/core/Log.h"
#include "engine/services/Encryption.h"
#include "engine/services/SqlitePrefs.h"
#include "platform/core/PlatformConstants.h"
#include "platform/core/PlatformSettings.h"
#include "tools/kavo/KavoTool.h"

namespace kavo::testing {
namespace {

// The kavo auth commands, run in-process against the devserver, with their own environment.
class AuthCommandsTest : public ::testing::Test {
  protected:
    // The log's console echo is a process-wide setting, so the destructor switches it back on for
    // the tests that follow.
    AuthCommandsTest() {
        engine::Log::SetConsoleEcho(false);
        // Stored() decrypts with these same two literals; change them in both places or it will
        // find nothing readable.
        env_["KAVO_KEY_1"] = "cmd-key-1";
        env_["KAVO_KEY_2"] = "cmd-key-2";
        env_["KAVO_AUTH_URL"] = server_.Origin();
        env_["KAVO_DATA_DIR"] = data_.Path();
    }
    ~AuthCommandsTest() override { engine::Log::SetConsoleEcho(true); }

    // Runs one command and returns its exit status. Both output streams are emptied first, so
    // Out() and err_ speak of the latest command alone.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        // A command that read to the end leaves the end-of-file flag set, and str() does not reset
        // it. Without clear() the next command would find its standard input already exhausted.
        in_.clear();
        in_.str(input_);
        KavoTool::Context context{out_, err_, NUMBRAWL_ASSET_DIR,
                                  [this](const char* name) -> const char* {
                                      // The returned pointer looks into the map's own string, so
                                      // it holds until that entry is changed or erased. A missing
                                      // name gives nullptr, as getenv does.
                                      auto it = env_.find(name);
                                      return it == env_.end() ? nullptr : it->second.c_str();
                                  },
                                  &in_};
        return KavoTool::WithAllCommands().Run(std::move(args), context);
    }
    std::string Out() const { return out_.str(); }
    // Opens the preference file afresh, so it sees what the command really wrote to disk and not a
    // cached value. Text that cannot be decrypted comes back as "(none)".
    std::string Stored(std::string_view key) const {
        auto prefs = engine::SqlitePrefs::Open(std::filesystem::path(data_.Path()) /
                                               PlatformSettings::kPrefsFileName);
        auto plain = engine::Encryption::Decrypt("cmd-key-1", "cmd-key-2",
                                                 prefs.Value()->GetString(key, ""));
        return plain ? plain.Value() : std::string("(none)");
    }

    LocalDevServer server_;
    TempFolder data_;
    // The variables the tool sees. Tests erase or add entries between runs to move it to other
    // defaults.
    std::map<std::string, std::string> env_;
    std::ostringstream out_;
    std::ostringstream err_;
    // What the command reads as its standard input.
    std::string input_;
    std::istringstream in_;
};

// One session followed through the commands. After signup, the refresh, send-verification and
// lookup runs name no address and work from what the data folder holds.
TEST_F(AuthCommandsTest, SignUpSignInRefreshLookUpVerifyAndReset) {
    const std::string email = LocalDevServer::NewEmail("tool");
    ASSERT_EQ(Run({"auth", "signup", "--email", email, "--password", "tool-pass-1"}), 0)
        << err_.str();
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(Out().rfind("ok uid=", 0), 0u) << Out();
    EXPECT_NE(Out().find(" verified=false\n"), std::string::npos) << Out();
    // Kept for comparison: refresh and send-verification must report the same uid, still
    // unverified.
    const std::string okLine = Out();
    EXPECT_EQ(Stored(PlatformConstants::LAST_USER_EMAIL_KEY), email);
    EXPECT_GE(Stored(PlatformConstants::LAST_USER_PASS_KEY).size(), 22u) << "the refresh token";

    ASSERT_EQ(Run({"auth", "refresh"}), 0) << err_.str();
    EXPECT_EQ(Out(), okLine);
    // The tool never sends a verification mail by itself.
    EXPECT_EQ(server_.MailCount(email, "VERIFY_EMAIL"), 0);

    ASSERT_EQ(Run({"auth", "send-verification"}), 0) << err_.str();
    EXPECT_EQ(Out(), okLine);
    EXPECT_EQ(server_.MailCount(email, "VERIFY_EMAIL"), 1);
    // The mark's key ends with the address, so each address has its own.
    EXPECT_EQ(Stored(std::string(PlatformConstants::VERIFICATION_EMAIL_SENT_PRE_KEY) + email), "1");

    // The address is confirmed on the server behind the tool's back; lookup has to fetch the new
    // state to print verified=true.
    server_.VerifyAddress(email);
    ASSERT_EQ(Run({"auth", "lookup"}), 0) << err_.str();
    EXPECT_NE(Out().find(" verified=true\n"), std::string::npos) << Out();

    ASSERT_EQ(Run({"auth", "signin", "--email", email, "--password", "tool-pass-1"}), 0);
    EXPECT_NE(Out().find(" verified=true\n"), std::string::npos) << Out();

    ASSERT_EQ(Run({"auth", "reset", "--email", email}), 0) << err_.str();
    // The ok line keeps its shape for a reset but carries no uid, even though a session is stored
    // at this point.
    EXPECT_EQ(Out(), "ok uid= verified=false\n");
    EXPECT_EQ(server_.MailCount(email, "PASSWORD_RESET"), 1);
}

// A refusal gives status 1 and a single "failed" line on standard output, which scripts can read
// without parsing the error stream.
TEST_F(AuthCommandsTest, FailuresPrintTheReasonWord) {
    const std::string email = LocalDevServer::NewEmail("toolfail");
    server_.CreateAccount(email, "right-pass", false);
    EXPECT_EQ(Run({"auth", "signin", "--email", email, "--password", "wrong-pass"}), 1);
    EXPECT_EQ(Out(), "failed incorrect_password\n");
    // Also covers the joined form, --email=value, next to the separate form used above.
    EXPECT_EQ(Run({"auth", "signin", "--email=nobody@auth.kavo.dev", "--password=right-pass"}), 1);
    EXPECT_EQ(Out(), "failed user_missing\n");
    EXPECT_EQ(Run({"auth", "signup", "--email", email, "--password", "right-pass"}), 1);
    EXPECT_EQ(Out(), "failed email_already\n");
    // No signin has succeeded yet in this test, so the folder holds no refresh token.
    EXPECT_EQ(Run({"auth", "refresh"}), 1);
    EXPECT_EQ(Out(), "failed missing_credentials\n");
    // Nothing answers at this address, yet the reason is still the missing session: the stored
    // token is looked for before the network is tried. The other order would print no_internet.
    EXPECT_EQ(Run({"auth", "refresh", "--auth-url", "http://127.0.0.1:1"}), 1);
    EXPECT_EQ(Out(), "failed missing_credentials\n");

    // Gives the lookup below a session, so that it gets as far as the network.
    ASSERT_EQ(Run({"auth", "signin", "--email", email, "--password", "right-pass"}), 0);
    EXPECT_EQ(Run({"auth", "lookup", "--auth-url", "http://127.0.0.1:1"}), 1);
    EXPECT_EQ(Out(), "failed no_internet\n");
    EXPECT_NE(err_.str().find("at http://127.0.0.1:1 did not answer"), std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find("make devserver"), std::string::npos) << err_.str();
    // A network failure keeps the stored session.
    EXPECT_EQ(Run({"auth", "refresh"}), 0) << err_.str();
}

TEST_F(AuthCommandsTest, UsageProblemsAreReportedOnTheErrorStream) {
    EXPECT_EQ(Run({"auth", "signin", "--email", "a@b.dev"}), 2);
    EXPECT_NE(err_.str().find("--password-file FILE is required"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"auth", "reset", "--email", "a@b.dev", "extra"}), 2);
    EXPECT_NE(err_.str().find("unexpected argument"), std::string::npos) << err_.str();
    // An empty key is refused under the name of the setting, not of the flag.
    EXPECT_EQ(Run({"auth", "refresh", "--api-key="}), 2);
    EXPECT_NE(err_.str().find("auth_api_key"), std::string::npos) << err_.str();
    // The map has no XDG_DATA_HOME or HOME either, so no default folder can be worked out and the
    // message has to point to the flag.
    env_.erase("KAVO_DATA_DIR");
    EXPECT_EQ(Run({"auth", "refresh"}), 2);
    EXPECT_NE(err_.str().find("--data-dir"), std::string::npos) << err_.str();
    EXPECT_TRUE(Out().empty());
}

// Without a data folder, a command works on the one the game uses by default, so that the
// game's next start has the session.
TEST_F(AuthCommandsTest, WithoutADataFolderTheGamesOwnIsUsed) {
    const std::string email = LocalDevServer::NewEmail("default");
    server_.CreateAccount(email, "default-pass", true);
    env_.erase("KAVO_DATA_DIR");
    // XDG_DATA_HOME is tried on its own first; once it is erased below, the path comes from HOME
    // with .local/share added.
    env_["XDG_DATA_HOME"] = data_.Path() + "/xdg";
    ASSERT_EQ(Run({"auth", "signin", "--email", email, "--password", "default-pass"}), 0)
        << err_.str();
    EXPECT_TRUE(std::filesystem::exists(data_.Path() + "/xdg/KAVO/Numbrawl/" +
                                        std::string(PlatformSettings::kPrefsFileName)));
    env_.erase("XDG_DATA_HOME");
    env_["HOME"] = data_.Path() + "/home";
    ASSERT_EQ(Run({"auth", "signin", "--email", email, "--password", "default-pass"}), 0)
        << err_.str();
    EXPECT_TRUE(std::filesystem::exists(data_.Path() + "/home/.local/share/KAVO/Numbrawl/" +
                                        std::string(PlatformSettings::kPrefsFileName)));
}

// The password comes from a file or standard input, so that it never shows in the process
// list; on the command line it still works for scripts.
TEST_F(AuthCommandsTest, ThePasswordIsReadFromAFileOrStandardInput) {
    const std::string email = LocalDevServer::NewEmail("pwfile");
    server_.CreateAccount(email, "file-pass", true);
    const std::string file = data_.Path() + "/password.txt";
    // The password is the first line without its line end. Had the carriage return or the second
    // line been kept, the sign-in would fail, since the account's password is exactly "file-pass".
    std::ofstream(file) << "file-pass\r\nignored second line\n";
    struct Case {
        std::vector<std::string> password;
        std::string input;
        int status;
        std::string says;  // on the error stream, for a usage problem
    };
    // "-" means standard input, read with or without a closing newline. Empty input, an unreadable
    // file and two sources at once are usage problems, hence status 2 and not 1.
    const Case cases[] = {
        {{"--password-file", file}, "", 0, ""},
        {{"--password-file", "-"}, "file-pass\n", 0, ""},
        {{"--password-file=-"}, "file-pass", 0, ""},
        {{"--password", "file-pass"}, "", 0, ""},
        {{"--password-file", "-"}, "", 2, "must not be empty"},
        {{"--password-file", data_.Path() + "/missing"}, "", 2, "cannot read the password file"},
        {{"--password", "x", "--password-file", file}, "", 2, "not both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.back() + " / " + c.input);
        std::vector<std::string> args = {"auth", "signin", "--email", email};
        args.insert(args.end(), c.password.begin(), c.password.end());
        // Must be set before Run, which copies it into the input stream.
        input_ = c.input;
        EXPECT_EQ(Run(args), c.status) << err_.str();
        if (c.status == 0)
            EXPECT_EQ(Out().rfind("ok uid=", 0), 0u) << Out();
        else
            EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    }
}

}  // namespace
}  // namespace kavo::testing
