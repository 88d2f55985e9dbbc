// The kavo money commands against the devserver program: what they print is what the
// devserver's database holds, and a refused command sends nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/TempFolder.h"
#include "tools/kavo/KavoTool.h"

namespace kavo {
namespace {

using testsupport::DevServerProcess;
using testsupport::TempFolder;

constexpr const char* kPassword = "money-pass-1";
const std::string kAddress =
    "NUMBRAWLTESTADDRESS0000000000000000000000000000000000000000000001";  // 65 characters

class MoneyCommandsTest : public ::testing::Test {
  protected:
    // The folder is declared before the server, so it already exists when its path is handed over.
    MoneyCommandsTest() : server_(serverData_.Path()) {
        // Log lines stay off the console unless the variable is set, whatever its value.
        engine::Log::SetConsoleEcho(std::getenv("NUMBRAWL_TEST_LOG") != nullptr);
        // Both addresses stay empty until SetUp has started the server and can ask it for them.
        env_ = {
            {"KAVO_DATA_DIR", appData_.Path()}, {"KAVO_REST_DOMAIN", ""}, {"KAVO_AUTH_URL", ""}};
    }
    ~MoneyCommandsTest() override { engine::Log::SetConsoleEcho(true); }

    void SetUp() override {
        // Started here and not in the constructor because a fatal assertion needs a function that
        // returns void; if it fails, the test body is not run.
        ASSERT_TRUE(server_.Start()) << "the devserver did not start";
        env_["KAVO_REST_DOMAIN"] = server_.ApiBase();
        env_["KAVO_AUTH_URL"] = server_.Origin();
    }

    // The tool is built anew for each call, and the data folder named in the map is the same for
    // all of them, so a test can sign in with one call and pay with the next.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        KavoTool::Context context{out_, err_, NUMBRAWL_ASSET_DIR,
                                  [this](const char* name) -> const char* {
                                      auto it = env_.find(name);
                                      return it == env_.end() ? nullptr : it->second.c_str();
                                  }};
        return KavoTool::WithAllCommands().Run(std::move(args), context);
    }
    std::string Out() const { return out_.str(); }

    // A member with money, signed in with the tool.
    void Member(const std::string& email, const std::string& money, bool verified = true) {
        // The money argument is a piece of JSON without braces, spliced in after a comma, so it
        // must hold at least one member. For example, "cashBalance":20 ends the body as
        // ,"cashBalance":20}.
        ASSERT_EQ(
            server_.PostJson("/dev/users", R"({"email":")" + email + R"(","password":")" +
                                               kPassword + R"(","verified":)" +
                                               (verified ? "true" : "false") + "," + money + "}"),
            200);
        ASSERT_EQ(Run({"auth", "signin", "--email", email, "--password", kPassword}), 0)
            << err_.str() << Out();
    }
    // Builds the line that the balance command should print from what the server holds, so the
    // tool is checked against the database and not against itself. Cash is kept in millionths:
    // 12500000 becomes 12.5, and the stream writes no trailing zeros.
    std::string BalanceLine(const std::string& email, const char* currency) const {
        const DevServerProcess::Money m = server_.MoneyOf(email);
        std::ostringstream cash;
        cash << static_cast<double>(m.cashMicros) / 1e6;
        return "tokens=" + std::to_string(m.tokens) + " iota=" + std::to_string(m.iota) +
               " cash=" + cash.str() + " currency=" + currency + "\n";
    }
    // Counts the payouts that the server accepted, while PayoutAttempts adds those it answered
    // with 400 or 403. A zero there shows that the tool refused by itself, before asking.
    int Payouts() const { return server_.CountRequests("POST", "/v1/payout", 200); }
    int PayoutAttempts() const {
        int all = 0;
        for (int status : {200, 400, 403})
            all += server_.CountRequests("POST", "/v1/payout", status);
        return all;
    }

    TempFolder serverData_{"kavo-money-server"};
    TempFolder appData_{"kavo-money-app"};
    DevServerProcess server_;
    std::map<std::string, std::string> env_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(MoneyCommandsTest, BalanceConvertTransactionsAndAnIOTAPayoutAgreeWithTheDevServer) {
    const std::string email = "road@numbrawl.dev";
    Member(email, R"("currentCredit":1000,"cashBalance":12.5,"defaultCurrency":"iota")");

    ASSERT_EQ(Run({"balance"}), 0) << err_.str() << Out();
    EXPECT_EQ(Out(), "tokens=1000 iota=0 cash=12.5 currency=iota\n");

    ASSERT_EQ(Run({"convert", "--currency", "iota"}), 0) << err_.str() << Out();
    const auto afterConvert = server_.TransactionsOf(email);
    ASSERT_EQ(afterConvert.size(), 1u);
    const auto& conversion = afterConvert[0];
    EXPECT_EQ(conversion.credits, 1000);
    // The rate is the server's own, so the test asks only for a positive amount and then uses the
    // recorded one in the checks that follow.
    EXPECT_GT(conversion.iotaValue, 0);
    const DevServerProcess::Money money = server_.MoneyOf(email);
    EXPECT_EQ(money.tokens, 0);
    EXPECT_EQ(money.iota, conversion.iotaValue);
    // The printed id and amounts are compared with the server's record of the same conversion.
    EXPECT_EQ(Out(), "ok converted=1000 currency=iota id=" + conversion.publicId +
                         " received=" + std::to_string(conversion.iotaValue) +
                         " tokens=0 iota=" + std::to_string(money.iota) + " cash=12.5\n");
    ASSERT_EQ(Run({"balance"}), 0);
    EXPECT_EQ(Out(), BalanceLine(email, "iota"));

    // Converting again finds no tokens and sends nothing.
    EXPECT_EQ(Run({"convert", "--currency", "iota"}), 1);
    EXPECT_EQ(Out(), "failed no_tokens\n");
    // Still one transaction, so the refused command added none.
    EXPECT_EQ(server_.TransactionsOf(email).size(), 1u);

    // To a new address: stored first, then exactly one payout, pending, then done.
    ASSERT_EQ(Run({"payout", "iota", "--address", kAddress, "--amount", "106,500"}), 0)
        << err_.str() << Out();
    EXPECT_EQ(server_.MoneyOf(email).iotaAddress, kAddress);
    auto all = server_.TransactionsOf(email);
    ASSERT_EQ(all.size(), 2u);
    // The list has the newest entry first, so the payout now stands before the conversion.
    EXPECT_EQ(all[0].type, "payout");
    // The amount was typed as 106,500, so the comma is read as a thousands separator.
    EXPECT_EQ(all[0].iotaAmount, 106500);
    EXPECT_EQ(Out(), "ok payout id=" + all[0].publicId + " currency=iota amount=106500 iota=" +
                         std::to_string(money.iota - 106500) + " cash=12.5\n");
    EXPECT_EQ(Payouts(), 1);
    ASSERT_EQ(Run({"transactions"}), 0) << err_.str();
    std::string lines = Out();
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the output begins with the payout.
    EXPECT_EQ(lines.rfind("payout id=" + all[0].publicId, 0), 0u) << lines;
    EXPECT_NE(lines.find(" status=pending\n"), std::string::npos) << lines;
    // The newline in front makes sure that the conversion starts a line of its own below the
    // first.
    EXPECT_NE(lines.find("\nconversion id=" + conversion.publicId), std::string::npos) << lines;
    EXPECT_NE(lines.find(" iota=" + std::to_string(conversion.iotaValue) + " "), std::string::npos)
        << lines;

    // The server finishes a payout some time after accepting it. This waits up to 100 times 100
    // ms, about ten seconds, for the message id; if none comes, the check for done below fails.
    for (int i = 0; i < 100 && server_.TransactionsOf(email)[0].iotaMessageId.empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(Run({"transactions", "--page", "1"}), 0);
    EXPECT_NE(Out().find(" status=done\n"), std::string::npos) << Out();
    EXPECT_EQ(Payouts(), 1) << "listing never pays";
    ASSERT_EQ(Run({"transactions", "--page", "2"}), 0);
    // A page past the end is no error: the command succeeds and prints nothing.
    EXPECT_EQ(Out(), "");
}

TEST_F(MoneyCommandsTest, RefusedPayoutsSendNothingAndSayWhy) {
    const std::string email = "refused@numbrawl.dev";
    // The account starts with a stored address and a balance that covers the amounts, apart from
    // the case that asks for 300001, one more than it holds. That way each refusal has a single
    // cause.
    Member(email, R"("cashBalance":12.5,"iotaBalance":300000,"iotaAddress":")" + kAddress + "\"");
    struct Case {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"payout", "cash", "--email", "not-an-address"}, "failed invalid_email\n"},
        {{"payout", "iota", "--address", kAddress, "--amount", "50000"}, "failed below_minimum\n"},
        {{"payout", "iota", "--address", kAddress, "--amount", "300001"},
         "failed insufficient_balance\n"},
        {{"payout", "iota", "--address", "SHORT", "--amount", "200000"},
         "failed invalid_address\n"},
        {{"payout", "iota", "--address", kAddress, "--amount", "2e5"}, "failed amount_missing\n"},
        // Long enough for the game, refused by the back end when it is stored.
        {{"payout", "iota", "--address", std::string(101, 'Z'), "--amount", "200000"},
         "failed invalid_address\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), 1) << c.line;
        EXPECT_EQ(Out(), c.line);
    }
    // The last case is turned down while its address is being stored, which comes before the
    // payout request, so it does not count as an attempt either.
    EXPECT_EQ(PayoutAttempts(), 0);
    EXPECT_TRUE(server_.TransactionsOf(email).empty());
    // A refused address must not replace the one that was stored before.
    EXPECT_EQ(server_.MoneyOf(email).iotaAddress, kAddress);

    // The cash payout is always the fixed ten dollars.
    ASSERT_EQ(Run({"payout", "cash", "--email", "paid@numbrawl.dev"}), 0) << err_.str() << Out();
    // 12.5 less 10 leaves 2.5, which is 2500000 in millionths.
    EXPECT_EQ(server_.MoneyOf(email).cashMicros, 2'500'000);
    ASSERT_EQ(server_.TransactionsOf(email).size(), 1u);
    EXPECT_EQ(server_.TransactionsOf(email)[0].cashAmount, 10);
    // The remaining 2.5 no longer covers a payout of ten, and the tool notices this without
    // sending a request, so the number of attempts stays at 1.
    EXPECT_EQ(Run({"payout", "cash", "--email", "paid@numbrawl.dev"}), 1);
    EXPECT_EQ(Out(), "failed insufficient_balance\n");
    EXPECT_EQ(PayoutAttempts(), 1);
}

TEST_F(MoneyCommandsTest, UnverifiedAccountAndUsageProblems) {
    // Nobody has signed in yet, and the data folder is new, so there are no stored credentials to
    // use.
    EXPECT_EQ(Run({"balance"}), 1);
    EXPECT_EQ(Out(), "failed missing_credentials\n");

    const std::string email = "unverified@numbrawl.dev";
    Member(email, R"("cashBalance":20)", /*verified*/ false);
    EXPECT_EQ(Run({"payout", "cash", "--email", "me@numbrawl.dev"}), 1);
    EXPECT_EQ(Out(), "failed unverified_account\n");
    // The balance of 20 would have covered the payout, so the refusal comes from the account's
    // state, and nothing was taken.
    EXPECT_EQ(server_.MoneyOf(email).cashMicros, 20'000'000);

    // Usage problems give status 2, unlike the refusals above, which give 1 and print a failed
    // line.
    EXPECT_EQ(Run({"convert", "--currency", "btc"}), 2);
    EXPECT_EQ(Run({"convert"}), 2);
    EXPECT_EQ(Run({"transactions", "--page", "0"}), 2);
    EXPECT_EQ(Run({"payout", "iota", "--amount", "5"}), 2);
    EXPECT_EQ(Run({"balance", "stray"}), 2);
    // The error stream is emptied by each call, so this looks at the message of the last command
    // alone.
    EXPECT_FALSE(err_.str().empty());
}

}  // namespace
}  // namespace kavo
