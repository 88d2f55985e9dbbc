/*
 * Checks the preference stores at two levels. A typed suite runs the same contract against the
 * memory and SQLite stores: defaults, one kind of entry per key, overwriting, deletion and exact
 * texts. A second fixture covers what only a file can show: reopening, the write-ahead log,
 * survival of a killed process, and recovery from a damaged file. Each test gets its own temporary
 * folder, and stores are closed before their file is opened again.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/services/MemoryPrefs.h"
#include "engine/services/SqlitePrefs.h"

namespace engine {
namespace {

// Uses EXPECT because ASSERT returns without a value and so needs a void function. A failed open
// yields null, which callers that go on to use the store check with ASSERT_TRUE.
std::unique_ptr<SqlitePrefs> OpenOrFail(const std::filesystem::path& file) {
    auto prefs = SqlitePrefs::Open(file);
    EXPECT_TRUE(prefs) << prefs.Error();
    return prefs ? std::move(prefs).Value() : nullptr;
}

// The contract every store keeps, run against both stores.
template <class Store>
class PrefsContract : public ::testing::Test {
  protected:
    // The branch is chosen at compile time for each store type. The store lives in the test body
    // and so is destroyed before the fixture's folder_, which holds its file.
    std::unique_ptr<Prefs> MakeStore() {
        if constexpr (std::is_same_v<Store, MemoryPrefs>) {
            return std::make_unique<MemoryPrefs>();
        } else {
            return OpenOrFail(folder_ / "prefs.db");
        }
    }
    testing::TempFolder folder_;
};

using StoreKinds = ::testing::Types<MemoryPrefs, SqlitePrefs>;
TYPED_TEST_SUITE(PrefsContract, StoreKinds);

TYPED_TEST(PrefsContract, AbsentKeysGiveTheDefault) {
    // this-> is needed because the fixture is a template base, whose members are not found by
    // plain name.
    auto prefs = this->MakeStore();
    EXPECT_EQ(prefs->GetString("missing"), "");
    EXPECT_EQ(prefs->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(prefs->GetInt("missing"), 0);
    EXPECT_EQ(prefs->GetInt("missing", -1), -1);
    EXPECT_FALSE(prefs->HasKey("missing"));
}

TYPED_TEST(PrefsContract, TextAndIntegerEntriesAreDistinctKindsUnderOneKey) {
    auto prefs = this->MakeStore();
    ASSERT_TRUE(prefs->SetString("k", "42"));
    EXPECT_EQ(prefs->GetString("k"), "42");
    EXPECT_EQ(prefs->GetInt("k", -7), -7);  // a text entry is not an integer, even "42"

    ASSERT_TRUE(prefs->SetInt("k", 5));  // replaces the text entry
    EXPECT_EQ(prefs->GetInt("k"), 5);
    EXPECT_EQ(prefs->GetString("k", "none"), "none");
    EXPECT_TRUE(prefs->HasKey("k"));
}

TYPED_TEST(PrefsContract, SetOverwritesAndDeleteRemovesEitherKind) {
    auto prefs = this->MakeStore();
    ASSERT_TRUE(prefs->SetString("a", "one"));
    ASSERT_TRUE(prefs->SetString("a", "two"));
    ASSERT_TRUE(prefs->SetInt("b", 1));
    EXPECT_EQ(prefs->GetString("a"), "two");

    ASSERT_TRUE(prefs->DeleteKey("a"));
    ASSERT_TRUE(prefs->DeleteKey("b"));
    ASSERT_TRUE(prefs->DeleteKey("never-there"));
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_FALSE(prefs->HasKey("b"));

    ASSERT_TRUE(prefs->SetInt("c", 3));
    ASSERT_TRUE(prefs->DeleteAll());
    EXPECT_FALSE(prefs->HasKey("c"));
}

TYPED_TEST(PrefsContract, KeepsTextsExactly) {
    auto prefs = this->MakeStore();
    // The length 10 counts the zero byte: 3 + 1 + 6. Without it the string would end at "nul". The
    // empty text matters too: it must come back as itself and not as the default, since the key is
    // present.
    const std::string tricky[] = {"", "x'); DROP TABLE prefs; --", "Grüße 世界 ✓",
                                  std::string("nul\0inside", 10), std::string(100000, 'z')};
    for (size_t i = 0; i < std::size(tricky); ++i) {
        std::string key = "t" + std::to_string(i);
        ASSERT_TRUE(prefs->SetString(key, tricky[i]));
        EXPECT_EQ(prefs->GetString(key, "default"), tricky[i]);
    }
    // The quoted SQL must also work as a key, not only as a value.
    ASSERT_TRUE(prefs->SetInt(tricky[1], INT32_MIN));
    EXPECT_EQ(prefs->GetInt(tricky[1]), INT32_MIN);
}

class SqlitePrefsFile : public ::testing::Test {
  protected:
    std::filesystem::path File() const { return folder_ / "prefs.db"; }
    testing::TempFolder folder_;
};

TEST_F(SqlitePrefsFile, ValuesSurviveReopeningAndKindsStayApart) {
    {
        // The inner scope closes the store, so the values checked below come from the file and not
        // from memory.
        auto prefs = OpenOrFail(File());
        ASSERT_TRUE(prefs);
        ASSERT_TRUE(prefs->SetString("name", "Ada"));
        ASSERT_TRUE(prefs->SetInt("nb_best", 17));
        // Text "17" here and integer 17 under nb_best check that the kind is stored with the value
        // and not guessed from its look after reopening.
        ASSERT_TRUE(prefs->SetString("n", "17"));
        ASSERT_TRUE(prefs->SetInt("i", -1));
        ASSERT_TRUE(prefs->SetString("empty", ""));
        ASSERT_TRUE(prefs->SetInt("gone", 1));
        ASSERT_TRUE(prefs->DeleteKey("gone"));
    }
    auto prefs = OpenOrFail(File());
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->GetString("name"), "Ada");
    EXPECT_EQ(prefs->GetInt("nb_best"), 17);
    EXPECT_EQ(prefs->GetString("nb_best", "text?"), "text?");
    EXPECT_EQ(prefs->GetString("n"), "17");
    EXPECT_EQ(prefs->GetInt("n", 99), 99);
    EXPECT_EQ(prefs->GetInt("i"), -1);
    EXPECT_TRUE(prefs->HasKey("empty"));
    EXPECT_EQ(prefs->GetString("empty", "default"), "");
    EXPECT_FALSE(prefs->HasKey("gone"));
    // The keys are expected in sorted order, not in order of insertion, and without the deleted
    // one.
    EXPECT_EQ(prefs->Keys(), (std::vector<std::string>{"empty", "i", "n", "name", "nb_best"}));
}

TEST_F(SqlitePrefsFile, UsesWriteAheadLogging) {
    auto prefs = OpenOrFail(File());
    ASSERT_TRUE(prefs);
    ASSERT_TRUE(prefs->SetInt("x", 1));
    // SQLite normally removes this file when the last connection closes, so the check must run
    // while prefs is open.
    EXPECT_TRUE(std::filesystem::exists(File().string() + "-wal"));
}

// A value whose set has returned is on disk: a child process sets values, tells the parent,
// and is killed with SIGKILL at once, with no chance to close or flush anything.
TEST_F(SqlitePrefsFile, ValueSetBeforeSigkillIsKept) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child must leave only through _exit or the kill: returning would run the rest of the
    // tests and the fixture's cleanup in a second process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // Opened after the fork, because an SQLite connection must not be carried into a child
        // process.
        auto opened = SqlitePrefs::Open(File());
        if (!opened)
            _exit(2);
        SqlitePrefs& prefs = *opened.Value();
        bool ok = true;
        for (int i = 0; i < 50; ++i)
            ok = ok && prefs.SetInt("count", i);
        ok = ok && prefs.SetString("last", "written just before the kill");
        char byte = ok ? 'y' : 'n';
        if (write(ready[1], &byte, 1) != 1)
            _exit(3);
        for (;;)
            pause();  // wait for the kill
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 and the
    // test fail; otherwise the read would wait forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so its file locks are released before the store is reopened.
    // The byte is checked only afterwards, so a failed write still leaves no child behind.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    ASSERT_EQ(byte, 'y');
    // Proves that the child ended by a signal and did not exit on its own.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto prefs = OpenOrFail(File());
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->GetInt("count"), 49);
    EXPECT_EQ(prefs->GetString("last"), "written just before the kill");
}

TEST_F(SqlitePrefsFile, DamagedFileIsSetAsideAndANewStoreStarts) {
    {
        // Fills a whole 4096-byte file with one repeated byte, which is no SQLite header. The
        // scope closes it before the open.
        std::ofstream garbage(File(), std::ios::binary);
        garbage << std::string(4096, '\x5a');
    }
    Log::SetConsoleEcho(false);
    std::string logged;
    {
        // The listener and the store both end with this scope, before logged is read and the file
        // is opened again.
        ScopedLogListener listener([&](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Error)
                logged += line;
        });
        auto prefs = OpenOrFail(File());
        ASSERT_TRUE(prefs);
        EXPECT_FALSE(prefs->HasKey("anything"));
        EXPECT_TRUE(prefs->SetInt("fresh", 1));
    }
    Log::SetConsoleEcho(true);
    EXPECT_NE(logged.find("damaged"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(File().string() + ".damaged"));
    // The full size shows that the old bytes were kept, not cut short or replaced by a new file.
    EXPECT_EQ(std::filesystem::file_size(File().string() + ".damaged"), 4096u);
    // Reopening finds the value, so the new store took over the original path.
    EXPECT_EQ(OpenOrFail(File())->GetInt("fresh"), 1);
}

TEST_F(SqlitePrefsFile, OpenFailsClearlyWhenTheFolderIsMissing) {
    // Open does not create missing folders, and the error must contain the path so that the reader
    // can find the cause.
    auto prefs = SqlitePrefs::Open(folder_ / "no-such-folder" / "prefs.db");
    EXPECT_FALSE(prefs);
    EXPECT_NE(prefs.Error().find("no-such-folder"), std::string::npos);
}

}  // namespace
}  // namespace engine
