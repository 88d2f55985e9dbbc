/*
 * Runs the password flows of the game twice over one data folder and then searches what they left
 * behind. The first rig creates accounts, signs in rightly and wrongly and asks for renewals; the
 * second must sign in from the stored session alone. After both are gone, the captured log lines,
 * the raw store files and the deciphered values are searched for the passwords, and the log lines
 * for the tokens as well. Minimum counts of lines and deciphered values keep an empty search from
 * passing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AuthRig.h"
#include "LocalDevServer.h"
#include "engine/services/Encryption.h"
#include "platform/account/PreferenceKeys.h"
#include "platform/auth/FirebaseManager.h"
#include "platform/core/PlatformConstants.h"
#include "platform/core/PlatformSettings.h"
#include "platform/rest/RESTAPIConnector.h"

namespace kavo::testing {
namespace {

// A file that does not exist gives an empty text, so the side files of the store may be missing
// without failing the test.
std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every flow that handles a password, in one game's life and the next, with the platform's
// log lines switched on: neither any log line nor the preference store (its files, and the
// plain text of every value) may hold the password afterwards, and no log line a token.
TEST(NoPasswordTest, NoFlowLeavesThePasswordInTheLogOrTheStore) {
    LocalDevServer server;
    TempFolder data;
    // Created before the first rig, so that the lines of its start are captured too.
    LogCapture logs;
    // Both passwords are unusual texts, so a match in a log line or file is hardly a coincidence.
    const std::string password = "Zq7-unique-Passw0rd-4711";
    const std::string wrong = "Zq7-wrong-Passw0rd-0815";
    const std::string email = LocalDevServer::NewEmail("secret");
    const std::string other = LocalDevServer::NewEmail("secret-other");
    // This account exists beforehand with the same password, which lets the later creation fail as
    // taken and still end in a sign-in.
    server.CreateAccount(other, password, false);
    std::vector<std::string> secrets;  // the tokens seen on the way, which no line may hold

    {
        AuthRig rig(server, data.Path());
        rig.Load();
        // The automatic sign-in of the start has to be over before the flows begin, or its outcome
        // could mix with theirs.
        ASSERT_TRUE(rig.RunUntil([&] { return rig.authentication->AttemptedAutoLoginComplete(); }));
        auto idle = [&](int hops) {
            for (int i = 0; i < hops; ++i)
                rig.Hop();
        };
        rig.panels.Show(PanelTypes::Register);
        rig.firebase->createUserAccount(email, password);  // a new account
        ASSERT_TRUE(rig.RunUntil([&] { return rig.user->UserID() > 0; }));
        idle(6);
        rig.firebase->createUserAccount(other, password);  // taken: signs in instead
        ASSERT_TRUE(rig.RunUntil([&] { return rig.user->UserAccountEmail() == other; }));
        idle(6);
        rig.panels.Show(PanelTypes::Login);
        rig.firebase->signInUser(email, wrong);  // refused
        idle(6);
        rig.firebase->signInUser(email, password);
        ASSERT_TRUE(rig.RunUntil([&] { return rig.user->UserAccountEmail() == email; }));
        idle(6);
        // Taken after the last sign-in of this rig, so these are the tokens in use when the
        // following requests go out.
        secrets.push_back(rig.user->UserToken());
        secrets.push_back(rig.user->RefreshToken());
        // These requests start together without a wait for each outcome; the hops afterwards give
        // their log lines time to appear.
        rig.firebase->CheckEmailVerification();
        rig.firebase->ReAuthenticateUser(email, rig.user->RefreshToken());
        rig.firebase->SendForgotPasswordEmail(email);
        rig.facade->GetRestAPI()->GetUserData();
        idle(12);
    }
    {
        // The next start signs in with the stored session.
        AuthRig rig(server, data.Path());
        rig.Load();
        ASSERT_TRUE(rig.RunUntil([&] { return rig.user->UserID() > 0; }));
        EXPECT_EQ(rig.user->UserAccountEmail(), email);
        secrets.push_back(rig.user->UserToken());
        secrets.push_back(rig.user->RefreshToken());
    }

    const std::vector<std::string> lines = logs.Lines();
    ASSERT_GT(lines.size(), 50u) << "the platform's lines were not captured";
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(password), std::string::npos) << line;
        EXPECT_EQ(line.find(wrong), std::string::npos) << line;
        for (const std::string& secret : secrets) {
            // An empty text is found at position 0 of every line, so a missing token would look
            // like a leak below.
            ASSERT_FALSE(secret.empty());
            EXPECT_EQ(line.find(secret), std::string::npos) << "a token in: " << line.substr(0, 60);
        }
    }

    const std::filesystem::path store =
        std::filesystem::path(data.Path()) / PlatformSettings::kPrefsFileName;
    // SQLite can hold recent or replaced pages in these side files, so the main file alone would
    // not prove the password gone. The bytes are read before the store is opened again, as opening
    // may change the files.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string bytes = FileBytes(store.string() + suffix);
        EXPECT_EQ(bytes.find(password), std::string::npos) << suffix;
        EXPECT_EQ(bytes.find(wrong), std::string::npos) << suffix;
    }
    auto prefs = engine::SqlitePrefs::Open(store);
    ASSERT_TRUE(prefs);
    // These must be the keys the rig enciphers with, or the values below do not decipher.
    const engine::StorageKeys keys{"auth-test-k1", "auth-test-iv2"};
    std::vector<std::string> keyNames;
    // A prefix row is not a complete key, so the two verification keys are put together by hand
    // below.
    for (const PreferenceKey& row : PreferenceKeys::All())
        if (!row.isPrefix)
            keyNames.emplace_back(row.key);
    keyNames.push_back(std::string(PlatformConstants::VERIFICATION_EMAIL_SENT_PRE_KEY) + email);
    keyNames.push_back(std::string(PlatformConstants::VERIFICATION_EMAIL_SENT_PRE_KEY) + other);
    int deciphered = 0;
    for (const std::string& key : keyNames) {
        const std::string stored = prefs.Value()->GetString(key, "");
        auto plain = engine::Encryption::Decrypt(keys.key1, keys.key2, stored);
        // A value that does not decipher is searched in its stored form instead of being skipped.
        const std::string text = plain ? plain.Value() : stored;
        deciphered += plain.Ok();
        EXPECT_EQ(text.find(password), std::string::npos) << key;
    }
    // Without a minimum, wrong keys would leave nothing but unreadable text to search, and the
    // test would pass for no reason.
    EXPECT_GE(deciphered, 4);
    // What the password's key holds instead: the refresh token, enciphered.
    auto refresh = engine::Encryption::Decrypt(
        keys.key1, keys.key2, prefs.Value()->GetString(PlatformConstants::LAST_USER_PASS_KEY, ""));
    ASSERT_TRUE(refresh);
    EXPECT_GE(refresh.Value().size(), 22u);
}

}  // namespace
}  // namespace kavo::testing
