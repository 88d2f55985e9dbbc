/*
 * Checks that ProtectedPreferences puts texts and numbers into the underlying store as cipher text
 * and turns them back on reading. The fixture lays the object over an in-memory store, so a test
 * can look at the raw entry, plant a bad one, or write through a second object that has other
 * keys. A log listener gathers the warnings, which shows whether a damaged value was reported and
 * how often.
 */
#include "platform/account/ProtectedPreferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Encryption.h"
#include "engine/services/MemoryPrefs.h"

namespace kavo {
namespace {

class ProtectedPreferencesTest : public ::testing::Test {
  protected:
    // The echo is off while a test lives and is switched on after it, whatever it was before.
    ProtectedPreferencesTest() { engine::Log::SetConsoleEcho(false); }
    ~ProtectedPreferencesTest() override { engine::Log::SetConsoleEcho(true); }

    // Counts the warning lines that contain the key anywhere, so a key that is part of another key
    // would be counted with it.
    size_t WarningsAbout(const std::string& key) const {
        size_t n = 0;
        for (const std::string& line : warnings_)
            n += line.find(key) != std::string::npos;
        return n;
    }

    // Declaration order matters here: prefs_ is built from store_ and keys_, and listener_ appends
    // to warnings_. Members are destroyed in reverse, so the listener goes before the list it
    // fills.
    engine::StorageKeys keys_{"numbrawl-dev-k1", "numbrawl-dev-iv2"};
    engine::MemoryPrefs store_;
    ProtectedPreferences prefs_{store_, keys_};
    std::vector<std::string> warnings_;
    engine::ScopedLogListener listener_{[this](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning)
            warnings_.emplace_back(line);
    }};
};

TEST_F(ProtectedPreferencesTest, StoresCipherTextAndReadsItBack) {
    ASSERT_TRUE(prefs_.WriteText("lue_k", "player@example.com"));
    ASSERT_TRUE(prefs_.WriteInt("pva_k", 1));
    // Nine billion does not fit in 32 bits, so a long narrowed on the way in or out would fail the
    // check below.
    ASSERT_TRUE(prefs_.WriteLong("lrct_k", 9000000000));
    EXPECT_EQ(store_.GetString("lue_k"),
              engine::Encryption::Encrypt(keys_.key1, keys_.key2, "player@example.com").Value());
    EXPECT_EQ(store_.GetString("pva_k"),
              engine::Encryption::Encrypt(keys_.key1, keys_.key2, "1").Value());
    EXPECT_EQ(prefs_.ReadText("lue_k"), "player@example.com");
    EXPECT_EQ(prefs_.ReadInt("pva_k", 0), 1);
    EXPECT_EQ(prefs_.ReadLong("lrct_k", 0), 9000000000);
}

TEST_F(ProtectedPreferencesTest, AbsentReadsTheDefaultWithoutWriting) {
    EXPECT_EQ(prefs_.ReadInt("pva_k", 0), 0);
    EXPECT_EQ(prefs_.ReadInt("lrul_k", -1), -1);
    EXPECT_EQ(prefs_.ReadText("liae_k"), std::nullopt);
    EXPECT_EQ(store_.Size(), 0u);
}

TEST_F(ProtectedPreferencesTest, ClearedTextStaysPresentAndReadsEmpty) {
    ASSERT_TRUE(prefs_.WriteText("lufbat_k", "token"));
    ASSERT_TRUE(prefs_.Clear("lufbat_k"));
    EXPECT_TRUE(store_.HasKey("lufbat_k"));
    // Even an empty text has cipher text, which is how a cleared entry stays distinct from an
    // absent one: it reads as an empty text, not as nullopt.
    EXPECT_EQ(store_.GetString("lufbat_k").size(), 24u);
    EXPECT_EQ(prefs_.ReadText("lufbat_k"), "");
}

TEST_F(ProtectedPreferencesTest, DamagedValueReadsAsAbsentAndIsReportedOnce) {
    store_.SetString("pva_k", "garbage!");
    store_.SetString("lue_k", "L4LhSWUajeysHPCXxms3Vw");  // base64 without its padding
    // Deciphers, but the text is not a number.
    store_.SetString("lrct_k", engine::Encryption::Encrypt(keys_.key1, keys_.key2, "many").Value());
    store_.SetInt("shiw_k", 1);  // an integer entry where a text is due

    // The same damaged key is read twice on purpose; the single warning expected below shows that
    // reports are made per key, not per read.
    EXPECT_EQ(prefs_.ReadInt("pva_k", 0), 0);
    EXPECT_EQ(prefs_.ReadInt("pva_k", 0), 0);
    EXPECT_EQ(prefs_.ReadText("lue_k"), std::nullopt);
    EXPECT_EQ(prefs_.ReadLong("lrct_k", 5), 5);
    EXPECT_EQ(prefs_.ReadInt("shiw_k", 0), 0);
    EXPECT_EQ(WarningsAbout("pva_k"), 1u);
    EXPECT_EQ(WarningsAbout("lue_k"), 1u);
    EXPECT_EQ(WarningsAbout("lrct_k"), 1u);
    // The damaged text itself never reaches the log.
    for (const std::string& line : warnings_)
        EXPECT_EQ(line.find("garbage"), std::string::npos);

    // Nothing was deleted; the next write replaces the damaged value.
    EXPECT_TRUE(store_.HasKey("pva_k"));
    ASSERT_TRUE(prefs_.WriteInt("pva_k", 1));
    EXPECT_EQ(prefs_.ReadInt("pva_k", 0), 1);
}

TEST_F(ProtectedPreferencesTest, ValueWrittenWithOtherKeysIsDamaged) {
    engine::StorageKeys other{"another-key-txt", "another-salt-txt"};
    ProtectedPreferences foreign(store_, other);
    ASSERT_TRUE(foreign.WriteInt("lrul_k", 4));
    // The default comes back instead of the 4, so after a change of keys old entries act like
    // damaged ones.
    EXPECT_EQ(prefs_.ReadInt("lrul_k", -1), -1);
}

}  // namespace
}  // namespace kavo
