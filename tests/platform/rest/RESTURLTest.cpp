/*
 * Checks how RESTURL joins a base and a request kind into a URL, which bases it takes, and what it
 * gives back once a base is refused. Two value-parameterised tables carry most of the cases: one
 * builds a URL for a kind and a parameter, the other passes a base to the static ValidateDomain.
 * The plain tests cover the names of the kinds, the refused state and the default base. Each test
 * builds its own RESTURL, so no state passes between cases.
 */
#include <gtest/gtest.h>

#include "TestText.h"
#include "engine/core/Log.h"
#include "platform/rest/RESTURL.h"

namespace kavo {
namespace {

// It has no slash at its end; the expected URLs show the path bringing its own, as in "/v1"
// followed by "/user/me".
constexpr std::string_view kBase = "https://api.example.com/v1";

struct UrlCase {
    REST kind;
    std::string_view parameter;
    std::string_view url;  // "" for the kinds without a path

    // googletest finds this by argument-dependent lookup and calls it when it prints a case.
    // Without it a failing case would show as raw bytes or as something else that does not name
    // the kind.
    friend void PrintTo(const UrlCase& c, std::ostream* os) { *os << RESTName(c.kind); }
};

class GetURLTable : public ::testing::TestWithParam<UrlCase> {};

TEST_P(GetURLTable, BaseFollowedByThePath) {
    RESTURL urls{kBase};
    const UrlCase& c = GetParam();
    EXPECT_EQ(urls.GetURL(c.kind, c.parameter), c.url);
}

// The parameter ends up in the URL for GET_PROD_INFO, DELETE_ACCT, GET_EVENT_DATA and
// GET_CROSS_PROMO_INFO; GET_USER_DATA is given "ignored" to show that it is dropped. "AB%20C" must
// come out unchanged, so the caller escapes the text and GetURL does not escape the percent sign
// again. Several kinds share one URL, such as the two conversions, so a URL does not identify its
// kind. Nothing compares the number of rows with kRESTCount: a new kind needs its row added by
// hand.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, GetURLTable,
    ::testing::Values(
        UrlCase{REST::NONE, "x", ""}, UrlCase{REST::GET_IOTA_INFO, "x", ""},
        UrlCase{REST::GET_USER_DATA, "ignored", "https://api.example.com/v1/user/me"},
        UrlCase{REST::USER_LOGIN, "", "https://api.example.com/v1/user/login"},
        UrlCase{REST::GET_PROD_INFO, "numbrawl-1", "https://api.example.com/v1/product/numbrawl-1"},
        UrlCase{REST::ADD_KAVO_TOKENS, "", "https://api.example.com/v1/credit"},
        UrlCase{REST::GET_TOKEN_VALUE, "", "https://api.example.com/v1/credit/value/all"},
        UrlCase{REST::CONVERT_TOKENS_IOTA, "", "https://api.example.com/v1/credit/convert"},
        UrlCase{REST::CONVERT_TOKENS_USD, "", "https://api.example.com/v1/credit/convert"},
        UrlCase{REST::UPDATE_IOTA_ADDRESS, "", "https://api.example.com/v1/user/me"},
        UrlCase{REST::UPDATE_CASH_EMAIL, "", "https://api.example.com/v1/user/me"},
        UrlCase{REST::UPDATE_DEFAULT_CURRENCY, "", "https://api.example.com/v1/user/me"},
        UrlCase{REST::CASH_PAYOUT, "", "https://api.example.com/v1/payout"},
        UrlCase{REST::GET_TRANSACTIONS_LIST, "",
                "https://api.example.com/v1/user/me/conversionsandpayouts"},
        UrlCase{REST::SEND_FRIENDS_REFERRAL, "", "https://api.example.com/v1/user/referral"},
        UrlCase{REST::DELETE_ACCT, "AB%20C", "https://api.example.com/v1/user/account/AB%20C"},
        UrlCase{REST::RECORD_CHEATER, "", "https://api.example.com/v1/user/me/cheat"},
        UrlCase{REST::GET_SYSTEM_STATUS, "", "https://api.example.com/v1/system"},
        UrlCase{REST::GET_USER_NONCE, "", "https://api.example.com/v1/user/me/nonce"},
        UrlCase{REST::GET_DEVICE_INTEGRITY, "", "https://api.example.com/v1/user/me/integrity"},
        UrlCase{REST::GET_EVENT_AMOUNTS, "", "https://api.example.com/v1/info/events"},
        UrlCase{REST::UPDATE_POLICY_VERSION, "", "https://api.example.com/v1/user/me"},
        UrlCase{REST::SPEND_KAVO_TOKENS, "", "https://api.example.com/v1/credit/spend"},
        UrlCase{REST::GET_EVENT_DATA, "score_event",
                "https://api.example.com/v1/event/score_event"},
        UrlCase{REST::IOTA_PAYOUT, "", "https://api.example.com/v1/payout"},
        UrlCase{REST::GET_USER_STREAKS, "", "https://api.example.com/v1/user/me/streak"},
        UrlCase{REST::CLAIM_STREAK_TOKENS, "", "https://api.example.com/v1/user/me/streak/claim"},
        UrlCase{REST::GET_CURRENCIES_INFO, "", "https://api.example.com/v1/info/currencies"},
        UrlCase{REST::GET_CROSS_PROMO_INFO, "numbrawl-1",
                "https://api.example.com/v1/product/cross-promo/numbrawl-1"}));

TEST(RESTNames, MemberNamesAndTheirLowerCaseForms) {
    EXPECT_EQ(RESTName(REST::NONE), "NONE");
    EXPECT_EQ(RESTName(REST::GET_CROSS_PROMO_INFO), "GET_CROSS_PROMO_INFO");
    EXPECT_EQ(RESTNameLower(REST::ADD_KAVO_TOKENS), "add_kavo_tokens");
    // The kinds count up from 0, so 29 is the first value past the end and -1 lies just before the
    // start. A kind added at the end would take 29 and this line would have to move on.
    EXPECT_EQ(RESTName(static_cast<REST>(29)), "UNKNOWN");
    EXPECT_EQ(RESTName(static_cast<REST>(-1)), "UNKNOWN");
    // Ties the count to the last member. Loops that run from 0 to kRESTCount - 1 rely on this to
    // reach every kind.
    EXPECT_EQ(static_cast<int>(REST::GET_CROSS_PROMO_INFO), kRESTCount - 1);
}

struct DomainCase {
    std::string_view domain;
    bool accepted;

    friend void PrintTo(const DomainCase& c, std::ostream* os) { *os << c.domain; }
};

class DomainTable : public ::testing::TestWithParam<DomainCase> {};

TEST_P(DomainTable, HttpsOrLoopbackHttpOnly) {
    // The cast reduces the result to accepted or refused, so the table says nothing about the
    // reason for a refusal.
    EXPECT_EQ(static_cast<bool>(RESTURL::ValidateDomain(GetParam().domain)), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Bases, DomainTable,
    ::testing::Values(
        DomainCase{"https://api.example.com/v1", true},
        DomainCase{"HTTPS://API.example.com:8443/v1", true},
        DomainCase{"http://127.0.0.1:8787/v1", true}, DomainCase{"http://127.1.2.3/v1", true},
        DomainCase{"http://localhost:8787/v1", true}, DomainCase{"http://[::1]:8787/v1", true},
        DomainCase{"http://api.example.com/v1", false}, DomainCase{"http://128.0.0.1/v1", false},
        DomainCase{"http://127.0.0.1.evil.example/v1", false},
        DomainCase{"http://127.0.0.1@evil.example/v1", false},
        DomainCase{"https://user@api.example.com/v1", false},
        DomainCase{"http://0127.0.0.1/v1", false}, DomainCase{"http://[::2]/v1", false},
        DomainCase{"ftp://127.0.0.1/v1", false}, DomainCase{"127.0.0.1:8787/v1", false},
        DomainCase{"https:///v1", false}, DomainCase{"https://api.example.com/v1?x=1", false},
        DomainCase{"https://api.example.com/v 1", false},
        DomainCase{"https://api.example.com/v1\r\nX: y", false}, DomainCase{"", false}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST(RESTURLRefusal, ARefusedBaseGivesNoURLAtAll) {
    engine::Log::SetConsoleEcho(false);
    RESTURL urls{"http://api.example.com/v1"};
    // The echo comes back before the first expectation, so it is off for the construction alone
    // and a failure below cannot leave it off.
    engine::Log::SetConsoleEcho(true);
    EXPECT_FALSE(urls.DomainAccepted());
    // The refused text is not kept: the domain reads as empty, and both URL builders return an
    // empty string instead of a bare path.
    EXPECT_EQ(urls.GetDomain(), "");
    EXPECT_EQ(urls.GetURL(REST::GET_USER_DATA), "");
    EXPECT_EQ(urls.GetAccountDeletionCaptchaURL(), "");
}

TEST(RESTURLDefaults, TheDefaultBaseIsTheLocalDevelopmentBackEnd) {
    // No base is given here. The default is a plain http address and would be refused if it were
    // not loopback.
    RESTURL urls;
    EXPECT_EQ(urls.GetDomain(), "http://127.0.0.1:8787/v1");
    EXPECT_EQ(urls.GetAccountDeletionCaptchaURL(),
              "http://127.0.0.1:8787/v1/user/accountDeletionCaptcha");
}

}  // namespace
}  // namespace kavo
