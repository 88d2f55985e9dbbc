/*
 * Puts a balance panel into one of a fixed set of named states filled with made-up data. Show does
 * the work in order: it makes sure the panel has an account, writes the sample user into it, sets
 * pot times, currency and transactions in the balance state, refreshes the panel, and finally
 * opens the drawer, receipt or confirmation the name asks for. Transactions are computed from
 * their index, so the same index gives the same kind and amounts each time, while their times
 * follow the clock. Panels without an account share one sample account.
 */
#include "platform/ui/balance/BalanceSamples.h"

#include <array>
#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/services/MemoryPrefs.h"
#include "engine/services/StorageKeys.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/TokenValueData.h"
#include "platform/account/UserAccountData.h"
#include "platform/account/UserData.h"
#include "platform/core/DataHelper.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/rest/TransactionData.h"
#include "platform/ui/balance/ContentConvertNow.h"
#include "platform/ui/balance/LayerConfirmWithdraw.h"
#include "platform/ui/balance/LayerConfirmedConvertNow.h"
#include "platform/ui/balance/LayerConfirmedWithdrawIOTA.h"
#include "platform/ui/balance/LayerConfirmedWithdrawUSD.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/widgets/SlideVertical.h"

namespace kavo {

namespace {

// Show compares these names literally. A name added here without a branch there passes IsSample
// and shows the plain IOTA state with 12 transactions, as "Balance" does.
constexpr std::array<std::string_view, 13> kNames{"Balance",
                                                  "Balance-cash",
                                                  "Balance-empty",
                                                  "Balance-cash-empty",
                                                  "Balance-pot",
                                                  "Balance-convert",
                                                  "Balance-withdraw-iota",
                                                  "Balance-withdraw-cash",
                                                  "Balance-receipt-convert",
                                                  "Balance-receipt-iota",
                                                  "Balance-receipt-cash",
                                                  "Balance-confirm-withdraw-iota",
                                                  "Balance-confirm-withdraw-cash"};

// A sample user in memory only; the keys protect nothing real.
struct SampleAccount {
    // Members are built in declaration order, and each later one takes earlier ones: prefs needs
    // store and keys, user needs prefs. Keep this order.
    engine::MemoryPrefs store;
    engine::StorageKeys keys{"sample-key-0001", "sample-iv-00001"};
    ProtectedPreferences prefs{store, keys};
    UserAccountData user{prefs};
};

// Built on the first call and kept until the program exits, so a panel may hold the address of its
// user.
SampleAccount& Sample() {
    static SampleAccount account;
    return account;
}

// Negative seconds give a past time. The offset is cut to whole milliseconds: 45.0 adds 45000.
engine::DateTime LocalIn(double seconds) {
    static const engine::SystemClock clock;
    return engine::DateTime(engine::DateTime::FromUtcTime(clock.LocalNow()).Utc() +
                            std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)));
}

// The time text is made as the response handler makes it, in the culture of the language
// shown: the picture of a device set to that language.
TransactionData SampleTransaction(int i, const engine::Culture& culture) {
    TransactionData t;
    // Currency repeats every 3 indices and kind every 4, so 12 transactions go through each
    // pairing once. Index 4 has 4 % 3 = 1 and 4 % 4 = 0: a payout with currency 1.
    t.currencyType = (i % 3 == 1) ? 1 : 2;
    // Index 0 lies one hour back and index 11 twelve hours, so a rising index runs from newest to
    // oldest.
    t.transactionTime = LocalIn(-3600.0 * (i + 1));
    t.transactionUTCTime = t.transactionTime;
    t.transactionTimeStr = DataHelper::GetTransactionTimeString(t.transactionTime, culture);
    // Show picks single samples by index and relies on these cases: 0 and 4 must stay payouts, and
    // 2 a conversion.
    switch (i % 4) {
        case 0:
            t.transactionType = "payout";
            t.payoutID = "p" + std::to_string(i);
            t.iotaAmnt = 1'250'000 + i;
            t.cashAmnt = 10;
            t.cashEmail = "player@numbrawl.dev";
            t.iotaAddress = "iota1qpg4tqh7vj9s0jz2ex3k8m5ylw6n9cxr4d7f2ga0s8hu3ke5tq6lv9wz3xf";
            // Payout 0 has no message ID while 4 and 8 have one, so a list of 12 holds both forms.
            t.iotaMessageID = i == 0 ? "" : "8f2c41d09ab3";
            break;
        case 1:
        case 3:
            t.transactionType = "credit_conversion";
            t.creditConversionID = "c" + std::to_string(i);
            t.conversionType = i % 4 == 3 ? 2 : 1;
            t.credits = 12'500 + i;
            t.creditsCashValue = 1.2345 + i;
            t.creditsIOTAValue = 987'654 + i;
            break;
        default:
            t.transactionType = "credit_conversion";
            t.creditConversionID = "c" + std::to_string(i);
            t.conversionType = 1;
            // Indices 2, 6 and 10 carry very long amounts; this one is beyond the range of a
            // signed 32-bit integer.
            t.credits = 4'000'000'000LL + i;
            t.creditsCashValue = 123'456.7891;
            t.creditsIOTAValue = 9'223'372'036'854LL;
            break;
    }
    return t;
}

// Writes into whichever account it is given, so a panel's own account also ends up with the sample
// user. Show passes 1 for cash and 2 for IOTA.
void Account(UserAccountData& user, int32_t currency) {
    UserData d;
    d.user_id = 4242;
    d.email = "player@numbrawl.dev";
    d.cash_email = "player@numbrawl.dev";
    d.iota_address = "iota1qpg4tqh7vj9s0jz2ex3k8m5ylw6n9cxr4d7f2ga0s8hu3ke5tq6lv9wz3xf";
    d.cash_balance = 1'234.5;
    d.iota_balance = 12'345'678;
    d.current_credit = 1'234'567;
    d.default_currency = currency;
    user.SetUserData(d);
}

}  // namespace

std::vector<std::string> BalanceSamples::Names() {
    return {kNames.begin(), kNames.end()};
}

bool BalanceSamples::IsSample(std::string_view name) {
    for (std::string_view n : kNames) {
        if (n == name)
            return true;
    }
    return false;
}

void BalanceSamples::FillTransactions(PanelBalance& panel, int count) {
    BalanceDataManager* balance = panel.Balance();
    if (balance == nullptr)
        return;
    // Clearing first makes a repeated fill replace the list, and a count of 0 leaves it empty.
    balance->ClearDataOnUserLogout();
    for (int i = 0; i < count; ++i)
        balance->AddTransactionData(SampleTransaction(i, panel.GetCulture()));
}

bool BalanceSamples::Show(PanelBalance& panel, std::string_view name) {
    if (!IsSample(name))
        return false;
    // Must come before the dereference below, which relies on the panel having an account by then.
    if (panel.UserData() == nullptr)
        panel.UseAccount(&Sample().user);
    UserAccountData& user = *panel.UserData();
    BalanceDataManager* balance = panel.Balance();
    const bool cash = name == "Balance-cash" || name == "Balance-cash-empty" ||
                      name == "Balance-withdraw-cash" || name == "Balance-receipt-cash" ||
                      name == "Balance-confirm-withdraw-cash";
    Account(user, cash ? 1 : 2);
    const bool pot = name == "Balance-pot";
    if (balance != nullptr) {
        // The lambdas work out the time whenever they are asked, so it keeps its distance from
        // now. For the pot variant both times are past, by a day and by 30 seconds; otherwise the
        // second is 2 h 15 min (8100 s) ahead. They capture pot by value because they are kept
        // after Show returns.
        balance->SetPotTimes({[pot] { return LocalIn(pot ? -3600.0 * 24 : -3600.0); },
                              [pot] { return LocalIn(pot ? -30.0 : 2 * 3600.0 + 15 * 60.0); },
                              [] { return false; }});
        balance->SwitchCurrentSelectedCurrency(cash ? CurrencyType::CASH : CurrencyType::IOTA);
    }
    FillTransactions(panel, name == "Balance-empty" || name == "Balance-cash-empty" ? 0 : 12);
    // Has to follow FillTransactions, which clears the balance data first.
    if (pot && balance != nullptr)
        balance->AddPendingAutoConversion();
    panel.SetCurrencyType(cash ? CurrencyType::CASH : CurrencyType::IOTA);
    panel.UpdateNumbersAndTransactions();
    const PanelBalance::View& v = panel.GetView();
    if (name == "Balance-convert" || name == "Balance-withdraw-iota" ||
        name == "Balance-withdraw-cash") {
        // Shown afresh, so the contents read the sample account.
        for (engine::GameObject* group : {v.goConvert, v.goWithdraw}) {
            if (group != nullptr)
                group->SetActive(false);
        }
        panel.SetContentType(name == "Balance-convert" ? PanelBalance::ContentType::Convert
                                                       : PanelBalance::ContentType::Withdraw);
        if (v.drawer != nullptr)
            v.drawer->Open(true);
        if (name == "Balance-convert" && balance != nullptr) {
            // The figures agree with each other and with Account: 1,234,567 credits at 0.0001 make
            // 123.4567 USD, and that divided by 0.25 makes 493.8268 IOTA. Change them together.
            TokenValueData q;
            q.current_credit = user.CurrentTokens();
            q.kavo_credit_value_usd = 0.0001;
            q.iota_token_value_usd = 0.25;
            q.usd_value = 123.4567;
            q.iota_value = 493.8268;
            // A fixed moment 45 seconds after this call, unlike the pot times, so this quote does
            // run out.
            q.kavo_credit_value_expiry = LocalIn(45.0);
            balance->UpdateCurrentTokenValue(q);
            if (v.convert != nullptr)
                v.convert->SetCurrencyType(CurrencyType::IOTA);
        }
    }
    if (name == "Balance-receipt-convert" && v.receiptConvert != nullptr)
        v.receiptConvert->InitializeWithData(SampleTransaction(2, panel.GetCulture()));
    if (name == "Balance-receipt-iota" && v.receiptIOTA != nullptr)
        v.receiptIOTA->InitializeWithData(SampleTransaction(4, panel.GetCulture()));
    if (name == "Balance-receipt-cash" && v.receiptUSD != nullptr) {
        TransactionData t = SampleTransaction(4, panel.GetCulture());
        t.currencyType = 1;
        v.receiptUSD->InitializeWithData(t);
    }
    if ((name == "Balance-confirm-withdraw-iota" || name == "Balance-confirm-withdraw-cash") &&
        v.confirmWithdraw != nullptr) {
        TransactionData t = SampleTransaction(0, panel.GetCulture());
        // Sample 0 comes with currency 2, so the cash variant needs this override.
        t.currencyType = cash ? 1 : 2;
        t.iotaAmnt = 1'250'000;
        v.confirmWithdraw->InitializeWithData(t);
    }
    // True means the name is known. Steps whose view handle or balance state was null have been
    // skipped without notice.
    return true;
}

}  // namespace kavo
