#include "platform/core/EmailAddressMatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "platform/core/DataHelper.h"
#include "tests/platform/TestText.h"

namespace kavo {
namespace {

struct EmailCase {
    const char* address;
    bool valid;
};

void PrintTo(const EmailCase& c, std::ostream* os) {
    *os << testing::Printable(c.address) << (c.valid ? " valid" : " invalid");
}

class EmailAddresses : public ::testing::TestWithParam<EmailCase> {};

TEST_P(EmailAddresses, MatchesTheAcceptedForm) {
    const EmailCase& c = GetParam();
    EXPECT_EQ(DataHelper::ValidateEmail(c.address), c.valid) << c.address;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EmailAddresses,
    ::testing::Values(
        EmailCase{"player@example.com", true}, EmailCase{"Player.Name@Example.COM", true},
        EmailCase{"first.last+tag@mail.example.org", true},
        EmailCase{"a!#$%&'*+/=?^_`{|}~-z@example.com", true},
        EmailCase{"\"quoted name\"@example.com", true},
        EmailCase{"\"with \\\" escaped\"@example.com", true},
        EmailCase{"\"a@b\"@example.com", true}, EmailCase{"x@sub-domain.example.co.uk", true},
        EmailCase{"x@ab.cd", true},
        EmailCase{"x@b\xC3\xBCx.com", true},  // a word character of another script
        EmailCase{"x@b_c.com", true}, EmailCase{"", false},
        EmailCase{".player@example.com", false},   // leading dot
        EmailCase{"player.@example.com", false},   // dot before the at sign
        EmailCase{"pla..yer@example.com", false},  // two dots
        EmailCase{"@example.com", false},          // no local part
        EmailCase{"player", false}, EmailCase{"player@", false},
        EmailCase{"player@@example.com", false}, EmailCase{"pla yer@example.com", false},
        EmailCase{"player@example", false},  // no dot in the domain
        EmailCase{"x@b.co", false},          // one character before the dot
        EmailCase{"x@-ab.com", false},       // domain starts with a hyphen
        EmailCase{"x@ab-.com", false},       // head ends with a hyphen
        EmailCase{"x@ab.c", false},          // one-letter ending
        EmailCase{"x@ab.com.", false},       // ends with a dot
        EmailCase{"x@ab.c0m", false},        // digit in the ending
        EmailCase{"x@ab.com\n", false},      // nothing may follow
        EmailCase{"\"unterminated@example.com", false}, EmailCase{"\"cr\r\"@example.com", false},
        EmailCase{"\"bad \\x escape\"@example.com", false},
        EmailCase{"j\xC3\xBCrgen@example.com", false},  // local part is ASCII only
        EmailCase{"x@ab.com\xFF", false}));             // not UTF-8

TEST(EmailAddressMatcher, HugeInputReturnsQuickly) {
    // Input that drives a backtracking matcher into exponential time or deep recursion.
    const std::string local(100 * 1024, 'a');
    const std::string dots = "a" + std::string(50 * 1024, '.') + "a";
    const std::string domain = "x@" + std::string(100 * 1024, 'a') + ".";
    const std::string quoted = "\"" + std::string(100 * 1024, '\\');
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(EmailAddressMatcher::Matches(local));
    EXPECT_FALSE(EmailAddressMatcher::Matches(local + "@"));
    EXPECT_TRUE(EmailAddressMatcher::Matches(local + "@example.com"));
    EXPECT_FALSE(EmailAddressMatcher::Matches(dots));
    EXPECT_FALSE(EmailAddressMatcher::Matches(domain));
    EXPECT_FALSE(EmailAddressMatcher::Matches(quoted));
    EXPECT_TRUE(EmailAddressMatcher::Matches("x@" + std::string(100 * 1024, 'a') + ".com"));
    EXPECT_TRUE(EmailAddressMatcher::Matches("x@ab." + std::string(100 * 1024, 'a')));
    auto elapsed = std::chrono::steady_clock::now() - start;
    // Generous even for a sanitizer build on a slow machine; a backtracking matcher takes
    // far longer or overflows the stack.
    EXPECT_LT(elapsed, std::chrono::seconds(2));
}

}  // namespace
}  // namespace kavo
