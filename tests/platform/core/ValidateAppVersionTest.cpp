/*
 * Checks DataHelper::ValidateAppVersion with two tables: pairs of readable versions with the
 * expected verdict, and texts that must give an error instead of a verdict. The result carries
 * either a value or an error, so a version that is too old stays distinct from one that cannot be
 * read.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/DataHelper.h"

namespace kavo {
namespace {

struct VersionCase {
    const char* required;  // what the back end accepts at least
    const char* app;
    bool acceptable;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in VersionCase's namespace;
// failures then show the versions instead of raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << "app " << c.app << " against " << c.required;
}

class AppVersionGate : public ::testing::TestWithParam<VersionCase> {};

TEST_P(AppVersionGate, ComparesPartByPart) {
    const VersionCase& c = GetParam();
    auto ok = DataHelper::ValidateAppVersion(c.required, c.app);
    // Stops here on an error, so that Value() is read only from a successful result.
    ASSERT_TRUE(ok.Ok()) << ok.Error();
    EXPECT_EQ(ok.Value(), c.acceptable);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, AppVersionGate,
    ::testing::Values(VersionCase{"1.2.9", "1.2.10", true},   // not compared as text
                      VersionCase{"1.2.10", "1.2.9", false},  // and the other way round
                      VersionCase{"1.0.0", "1.0.0", true},    // equal is enough
                      VersionCase{"1.9.9", "1.10.0", true}, VersionCase{"1.10.0", "1.9.9", false},
                      VersionCase{"2.0.0", "1.99.99", false},
                      VersionCase{"1.2.3", "2.0", true},  // a missing part counts as 0
                      VersionCase{"2.0", "1.2.3", false}, VersionCase{"1.2", "1.2.0", true},
                      VersionCase{"1.2.1", "1.2", false},
                      VersionCase{"1.999.0", "1.1000.0", true},  // parts above 999
                      VersionCase{"1.0.0.1", "1.0.0.2", true},   // a fourth part
                      VersionCase{"1.0.0", " 1.0.1 ", true}));   // white space around

class UnreadableVersion : public ::testing::TestWithParam<const char*> {};

TEST_P(UnreadableVersion, FailsInsteadOfGuessing) {
    // Each text is tried on both sides against a readable partner, so neither argument may go
    // unchecked.
    EXPECT_FALSE(DataHelper::ValidateAppVersion(GetParam(), "1.0.0").Ok());
    EXPECT_FALSE(DataHelper::ValidateAppVersion("1.0.0", GetParam()).Ok());
}

// The last text is numeric but too large for a 64-bit integer, so overflow must be reported as
// well.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableVersion,
                         ::testing::Values("", "1..0", "1.0.", "1.a.0", "-1.0.0", "1.0.0-beta",
                                           "99999999999999999999999.0"));

}  // namespace
}  // namespace kavo
