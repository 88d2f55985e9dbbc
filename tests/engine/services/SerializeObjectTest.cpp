/*
 * Checks that values saved under a key through Encryption come back equal from a MemoryPrefs
 * store, and what loading does when the text there is absent or damaged. Each test builds its own
 * store, so no key carries over. Round trips cover a struct, a map and a bare integer. A table of
 * bad texts then shows the load falling back to a default value and deleting only the key it read.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/services/Encryption.h"
#include "engine/services/MemoryPrefs.h"

namespace engine {
namespace {

// The member initializers matter: a failed load is compared with LevelScore{}, so they define the
// expected fallback.
struct LevelScore {
    int32_t level = 0;
    std::vector<int64_t> counts;
    std::string label;
    bool done = false;

    template <class Archive>
    void Serialize(Archive& archive) {
        archive(level, counts, label, done);
    }
    bool operator==(const LevelScore&) const = default;
};

TEST(SerializeObject, RoundTripsThroughTheStoreUnenciphered) {
    MemoryPrefs prefs;
    const LevelScore value{3, {10, -2, 1LL << 40}, "third", true};
    ASSERT_TRUE(Encryption::SaveSerializeObject(prefs, value, "lvl"));
    const std::string stored = prefs.GetString("lvl");
    // A backward search starting at position 0 can match only there, so this tests for the prefix.
    EXPECT_EQ(stored.rfind("lvl_", 0), 0u);
    EXPECT_EQ(Encryption::LoadSerializeObject<LevelScore>(prefs, "lvl"), value);

    std::map<std::string, int32_t> table{{"a", 1}, {"b", 2}};
    ASSERT_TRUE(Encryption::SaveSerializeObject(prefs, table, "tbl"));
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((Encryption::LoadSerializeObject<std::map<std::string, int32_t>>(prefs, "tbl")),
              table);
}

TEST(SerializeObject, AbsentKeyGivesTheDefaultWithoutWriting) {
    MemoryPrefs prefs;
    EXPECT_EQ(Encryption::LoadSerializeObject<LevelScore>(prefs, "lvl"), LevelScore{});
    EXPECT_EQ(prefs.Size(), 0u);
}

struct Damage {
    const char* name;
    const char* stored;
};

// GoogleTest finds this by argument lookup and prints the case name on failure.
void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

class SerializeObjectDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(SerializeObjectDamaged, DeletesTheKeyAndGivesTheDefault) {
    MemoryPrefs prefs;
    prefs.SetString("lvl", GetParam().stored);
    // A second key proves that the damaged one is deleted alone.
    prefs.SetString("other", "kept");
    EXPECT_EQ(Encryption::LoadSerializeObject<LevelScore>(prefs, "lvl"), LevelScore{});
    EXPECT_FALSE(prefs.HasKey("lvl"));
    EXPECT_TRUE(prefs.HasKey("other"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SerializeObjectDamaged,
    ::testing::Values(Damage{"NotBase64", "lvl_%%%"}, Damage{"NoPadding", "lvl_SGk"},
                      Damage{"NotTheFormat", "lvl_SGVsbG8="},
                      // The format mark, then a count far larger than the bytes left.
                      Damage{"HugeCount", "lvl_SwEAAAD/////"},
                      // A valid value followed by a stray byte.
                      Damage{"TrailingByte", "lvl_SwMAAAAAAAAAAAAAAAAA"}));

TEST(SerializeObject, EveryKeyMarkIsRemovedBeforeDecoding) {
    MemoryPrefs prefs;
    ASSERT_TRUE(Encryption::SaveSerializeObject(prefs, int32_t{77}, "n"));
    const std::string stored = prefs.GetString("n");
    // Marks of the key anywhere in the text are not part of the value.
    prefs.SetString("n", "n_" + stored);
    EXPECT_EQ(Encryption::LoadSerializeObject<int32_t>(prefs, "n"), 77);
}

}  // namespace
}  // namespace engine
