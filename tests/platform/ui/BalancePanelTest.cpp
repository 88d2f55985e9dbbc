// The balance panel driven through the real event system: taps reach its buttons by the hit
// test, the REST client sends over a scripted transport, and the money flows decide what
// leaves. What is counted is what was sent.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/ui/IUIAnalytics.h"
#include "platform/ui/PanelComingSoon.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PanelWhatIsIOTA.h"
#include "platform/ui/PlatformUIPrefab.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PopUpOneButton.h"
#include "platform/ui/PopUpTwoButton.h"
#include "platform/ui/balance/ContentConvertNow.h"
#include "platform/ui/balance/ContentWithdrawIOTA.h"
#include "platform/ui/balance/ContentWithdrawUSD.h"
#include "platform/ui/balance/LayerConfirmWithdraw.h"
#include "platform/ui/balance/LayerConfirmedConvertNow.h"
#include "platform/ui/balance/LayerConfirmedWithdrawIOTA.h"
#include "platform/ui/balance/LayerConfirmedWithdrawUSD.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/balance/TransactionItem.h"
#include "platform/ui/widgets/SlideVertical.h"
#include "platform/ui/widgets/UISettings.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/platform/rest/RestRig.h"

namespace kavo::testing {
namespace {

// These are matched as substrings of a request's URL, so the transport's base address in front of
// them doesn't matter to the counts.
constexpr std::string_view kConvertPath = "/credit/convert";
constexpr std::string_view kRatePath = "/credit/value/all";
constexpr std::string_view kPayoutPath = "/payout";

// The money reports, as "layer:open_contentconvertnow:iota", "event:open_CONVERSION_IOTA",
// "first_withdrawal:cash".
class MoneyAnalytics final : public IUIAnalytics {
  public:
    // Panel and pop-up reports are dropped, so a test can compare the entire event list and see
    // money reports alone.
    void RecordOpenPanel(PanelTypes) override {}
    void RecordOpenPopUp(std::string_view) override {}
    void RecordClosedPopUp(std::string_view) override {}
    void RecordCurrencyLayerOpen(std::string_view layer, std::string_view type) override {
        events.push_back("layer:" + std::string(layer) + ":" + std::string(type));
    }
    void RecordPlatformEvent(std::string_view name) override {
        events.push_back("event:" + std::string(name));
    }
    void RecordFirstWithdrawal(bool iota) override {
        events.push_back(std::string("first_withdrawal:") + (iota ? "iota" : "cash"));
    }
    // Kept in the order of arrival. The tests compare the entire vector, so an extra, missing or
    // reordered report fails them.
    std::vector<std::string> events;
};

// The platform's screens over the whole REST client; every answer is the test's.
class BalanceRig : public engine::testing::UiFixture {
  public:
    BalanceRig() : rest({.base = "http://127.0.0.1:9", .probeUrl = "", .transport = &http}) {
        // The echo is a process-wide setting, so the destructor turns it back on for the tests
        // that follow.
        engine::Log::SetConsoleEcho(false);
        settings = UISettings::FromTheme(theme);
        ui.SetTermSource(&terms);
        // The manager belongs to this scene. It shares the REST rig's clock, so a rate's expiry
        // written by AnswerAll and the manager's view of the time left are measured on one clock.
        // The wiring goes both ways: the manager gets the API, and the API and its handler get the
        // manager.
        balance = &BalanceDataManager::Instance(engine.GetScene());
        balance->SetClock(&rest.clock);
        balance->SetUserData(&rest.user);
        balance->SetRestAPI(rest.api);
        rest.handler->SetBalanceDataManager(balance);
        rest.api->SetBalanceDataManager(balance);
        // The context points at the rig's own members, so the account, settings and analytics that
        // the screens use are the ones the tests read and change.
        PlatformUIContext c;
        c.ui = &ui;
        c.theme = &theme;
        c.settings = &settings;
        c.userData = &rest.user;
        c.restAPI = rest.api;
        c.analytics = &analytics;
        parts = BuildPlatformUI(engine.GetScene(), nullptr, c);
        panel = parts.balance;
    }
    ~BalanceRig() {
        // The screens go first: their contents still write to the account as they close.
        engine::Scene& scene = engine.GetScene();
        // Walks a copy of the root list, so the loop stays valid if Destroy changes the scene's
        // own list.
        for (engine::GameObject* root : std::vector<engine::GameObject*>(scene.Roots()))
            scene.Destroy(*root);
        // The destroyed objects are freed here, in the destructor's body, while the account, REST
        // client and transport still exist; members are destroyed after the body ends.
        scene.FreeDestroyed();
        // The UI belongs to the base fixture and outlives `terms`, so its pointer to them is
        // cleared first.
        ui.SetTermSource(nullptr);
        engine::Log::SetConsoleEcho(true);
    }

    // A signed-in member with tokens and balances, the panel open and settled.
    void Open(int64_t tokens, double cash = 0.0, int64_t iota = 0) {
        rest.SignInMember();
        UserData d;
        d.user_id = 7;
        d.current_credit = tokens;
        d.cash_balance = cash;
        d.iota_balance = iota;
        d.iota_address = std::string(64, 'A');
        // Currency 2 is IOTA. A test that wants the cash side has to switch with the USD button
        // after this.
        d.default_currency = 2;
        rest.user.SetUserData(d);
        // The account is filled in before the panel opens, so the panel starts with these numbers.
        // The immediate transition leaves no slide to wait for.
        parts.panelManager->OpenPanel(PanelTypes::Balance, TransitionTypes::Immediate);
        Step(2);
    }
    // One frame of both engines: the UI and the REST client.
    void Step(int frames = 1) {
        // The UI frame runs before the REST client's step, so whatever a reply's callback changes
        // is drawn in the following frame at the earliest.
        for (int i = 0; i < frames; ++i) {
            Frame();
            rest.Step();
        }
    }
    // Answers every request out, oldest first: rate requests with a rate that expires
    // `seconds` from now, the rest with an empty success.
    void AnswerAll(double seconds = 60.0) {
        // No frame runs inside the loop, so a request sent by the three frames after it stays
        // pending for the test to answer or count.
        while (http.PendingCount() > 0) {
            if (http.Pending().url.find(kRatePath) == std::string::npos) {
                http.Reply(200, "[]");
                continue;
            }
            // The expiry counts from the moment of the reply, not of the request, in whole
            // milliseconds: 1.0 gives 1000 ms and any smaller fraction is cut off.
            const auto expiry = engine::DateTime::FromUtcTime(
                rest.clock.UtcNow() + std::chrono::milliseconds(int64_t(seconds * 1000)));
            // The token count is repeated from the account, so a rate reply leaves it as it was.
            // The other values are fixed: 5000 tokens at 0.0001 make the 0.5 dollars, and
            // iota_value is what the convert form shows as "50 i". Other token counts get the same
            // two amounts.
            http.Reply(200, "{\"current_credit\":" + std::to_string(rest.user.CurrentTokens()) +
                                ",\"kavo_credit_value_usd\":0.0001,\"iota_token_value_usd\":0.25,"
                                "\"usd_value\":0.5,\"iota_value\":50.0,"
                                "\"kavo_credit_value_expiry\":\"" +
                                expiry.ToIsoString() + "\"}");
        }
        Step(3);  // the replies reach their callbacks, then the screens show them
    }
    // Counts requests over the rig's whole life, answered or still pending, so a test about a
    // later request compares with an earlier count. The method matters: rates are fetched with
    // GET, while the default is POST.
    size_t Sent(std::string_view path, engine::HttpMethod method = engine::HttpMethod::Post) const {
        size_t n = 0;
        for (const auto& r : http.Sent()) {
            if (r.url.find(path) != std::string::npos && r.method == method)
                ++n;
        }
        return n;
    }
    engine::Vector2 At(const engine::Component& c) const {
        // Corners 0 and 2 are opposite, so their midpoint is the centre: (10, 20) and (50, 40)
        // give (30, 30). The result holds for the current layout and has to be asked again for a
        // control that moves.
        auto corners = engine::RectTransform::Of(c.gameObject()).GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // Aims at a point rather than calling the button, so whatever the hit test finds there takes
    // the tap.
    void Tap(const engine::Component& c) { ui.Events().Tap(At(c)); }
    void OpenDrawer(engine::Button& which) {
        // Requests that the opening sends are left pending, so tests that need a rate call
        // AnswerAll afterwards.
        Tap(which);
        Step(64);  // the drawer rests well within a second
        // Both checks are needed, since a drawer on its way up already has the open target. A
        // failed ASSERT returns from this helper only and the calling test goes on, so look at
        // this failure before any later one.
        ASSERT_TRUE(panel->GetView().drawer->IsOpenTarget());
        ASSERT_FALSE(panel->GetView().drawer->IsSliding());
    }
    POPUP_TYPE ShownPopUp() const {
        // The one-button pop-up is asked first, so its kind is reported if both are open.
        if (parts.oneButton->IsOpen())
            return parts.oneButton->Kind();
        if (parts.twoButton->IsOpen())
            return parts.twoButton->Kind();
        return POPUP_TYPE::NONE;
    }

    // Declared before `rest`, which gets its address in the constructor: members are built in this
    // order and destroyed in reverse, so the transport exists for the client's whole life.
    engine::FakeHttpTransport http;
    RestRig rest;
    UISettings settings;
    engine::testing::MemoryTerms terms;
    MoneyAnalytics analytics;
    BalanceDataManager* balance = nullptr;
    // These point to objects of the scene, which the destructor destroys; they must not be kept
    // beyond the rig.
    PlatformUIParts parts;
    PanelBalance* panel = nullptr;
};

TEST(BalancePanel, TwoTapsOnConvertInOneFrameConvertOnce) {
    BalanceRig r;
    r.Open(5000);
    r.OpenDrawer(*r.panel->GetView().convertNow);
    r.AnswerAll(60);
    EXPECT_EQ(r.panel->GetView().convert->GetView().conversion->text(), "50 i");
    const engine::Button& convert = *r.panel->GetView().convert->GetView().convertEnabled;
    ASSERT_TRUE(convert.gameObject().activeInHierarchy());
    // The point is taken once and no frame runs between the two taps, so the second lands on the
    // same spot before the UI has had a frame to react to the first.
    const engine::Vector2 at = r.At(convert);
    r.ui.Events().Tap(at);
    r.ui.Events().Tap(at);
    r.Step(4);
    EXPECT_EQ(r.Sent(kConvertPath), 1u);
    EXPECT_TRUE(r.panel->IsWaiting()) << "the panel waits for the bar while the request is out";
    // Twelve frames after the press the bar is still running, and the request is still unanswered,
    // so this tap meets a waiting panel.
    r.Step(8);
    r.ui.Events().Tap(at);
    r.Step(2);
    EXPECT_EQ(r.Sent(kConvertPath), 1u) << "a tap during the bar sends nothing";
    // The one report comes from opening the drawer; pressing Convert adds none.
    EXPECT_EQ(r.analytics.events, std::vector<std::string>{"layer:open_contentconvertnow:iota"});
}

TEST(BalancePanel, AConvertButtonBackAfterARefusalTakesTheNextTapAtOnce) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        POPUP_TYPE popUp;
    };
    const Case cases[] = {
        {"the rates moved", 400,
         R"({"error":{"code":"expired_kavo_credit_or_iota_token","message":"The rates changed."}})",
         POPUP_TYPE::CONVERT_RATE_CHANGE},
        {"a plain refusal", 500, "{}", POPUP_TYPE::CONVERT_TOKEN_FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case starts the request counts and the account afresh.
        BalanceRig r;
        r.Open(5000);
        r.OpenDrawer(*r.panel->GetView().convertNow);
        r.AnswerAll(60);
        const ContentConvertNow& content = *r.panel->GetView().convert;
        const engine::Button& convert = *content.GetView().convertEnabled;
        r.Tap(convert);
        r.Step(2);
        ASSERT_EQ(r.Sent(kConvertPath), 1u);
        // Reply answers the request that Pending shows, so this makes sure that the refusal goes
        // to the conversion and not to some other request.
        ASSERT_NE(r.http.Pending().url.find(kConvertPath), std::string::npos);
        // With a header, as a server's refusal comes: a reply without any reads as no answer.
        r.http.Reply(c.status, c.body, {{"Content-Type", "application/json"}});
        r.Step(3);
        ASSERT_EQ(r.ShownPopUp(), c.popUp);
        r.AnswerAll(60);  // the fresh quote the refusal asked for, if any
        // The pop-up is dismissed through its own button, as a player would, before Convert is
        // pressed again.
        r.Tap(*r.parts.oneButton->GetView().button);
        r.Step(2);
        // Well within the refused press's second of bar: the button that shows must work.
        ASSERT_TRUE(convert.gameObject().activeInHierarchy());
        // The refusal has to end the bar and release the panel. If either stayed active the button
        // would show but swallow the tap, because a tap during the bar sends nothing.
        EXPECT_FALSE(content.ProgressBarRunning());
        EXPECT_FALSE(r.panel->IsWaiting());
        r.Tap(convert);
        r.Step(2);
        // Two in total: the refused request and the new one.
        EXPECT_EQ(r.Sent(kConvertPath), 2u);
        EXPECT_TRUE(content.ProgressBarRunning()) << "the new press has its own bar";
    }
}

TEST(BalancePanel, TapsWhileTheDrawerSlidesSendNothing) {
    BalanceRig r;
    r.Open(5000, 25.0);
    const PanelBalance::View& v = r.panel->GetView();
    r.Tap(*v.convertNow);
    r.Step(1);
    r.AnswerAll(60);  // the rate arrives while the drawer is still on its way up
    // With a rate that still holds, the missing request below can be put down to the slide and not
    // to a missing or expired rate.
    ASSERT_GT(r.balance->GetConversionExpireTimeDiff(), 0.0f);
    int taps = 0;
    // Stops when the drawer rests, or after 40 taps so that a drawer that never settles can't hang
    // the test. The button's centre is worked out again for each tap because it moves with the
    // drawer.
    for (; taps < 40 && v.drawer->IsSliding(); ++taps) {
        r.Tap(*v.convert->GetView().convertEnabled);  // where the button is in this frame
        r.Step(1);
    }
    // Without this the zero below would prove nothing if the drawer had come to rest at once.
    ASSERT_GT(taps, 3) << "the drawer was still sliding for several taps";
    EXPECT_EQ(r.Sent(kConvertPath), 0u);
    // At rest the same tap converts.
    r.Step(4);
    // The counterpart to the loop: same button, same rate, and now one request, so the earlier
    // taps were ignored because of the slide.
    r.Tap(*v.convert->GetView().convertEnabled);
    r.Step(2);
    EXPECT_EQ(r.Sent(kConvertPath), 1u);
}

TEST(BalancePanel, ARateThatExpiresWhileTheDrawerIsOpenIsFetchedAgainAndNeverUsed) {
    BalanceRig r;
    r.Open(5000);
    r.OpenDrawer(*r.panel->GetView().convertNow);
    r.AnswerAll(1.0);
    // Taken after the first rate was answered, so that the count below shows just the requests
    // caused by the expiry.
    const size_t asked = r.Sent(kRatePath, engine::HttpMethod::Get);
    r.Step();
    EXPECT_GT(r.panel->GetView().convert->Model().RateFill(), 0.0f)
        << "the bar fills toward expiry";
    r.Step(80);  // past the expiry
    // The test leaves the new request unanswered. Exactly one more means that the panel doesn't
    // ask again frame after frame while it waits.
    EXPECT_EQ(r.Sent(kRatePath, engine::HttpMethod::Get), asked + 1)
        << "a fresh rate is asked for once";
    EXPECT_EQ(r.panel->GetView().convert->GetView().conversion->term(), "loading")
        << "no amount is promised without a rate that holds";
    // Pressed before the fresh rate arrived: the expired one is not used.
    r.Tap(*r.panel->GetView().convert->GetView().convertEnabled);
    r.Step(2);
    // The press is answered with a pop-up and no conversion goes out, although the button could
    // still be tapped.
    EXPECT_EQ(r.ShownPopUp(), POPUP_TYPE::CONVERSION_RATE_EXPIRED);
    EXPECT_EQ(r.Sent(kConvertPath), 0u);
}

TEST(BalancePanel, RefusedWithdrawalsShowTheirPopUpAndSendNothing) {
    struct Case {
        const char* name;
        CurrencyType currency;
        std::string amount;  // IOTA only
        std::string address;
        POPUP_TYPE popUp;
    };
    const Case cases[] = {
        {"IOTA below the minimum", CurrencyType::IOTA, "50,000", std::string(64, 'A'),
         POPUP_TYPE::IOTA_WITHDRAWAL_LESS_MINIMUM},
        {"IOTA above the balance", CurrencyType::IOTA, "900000", std::string(64, 'A'),
         POPUP_TYPE::IOTA_WITHDRAWAL_NOT_AVAILABLE},
        {"IOTA address too short", CurrencyType::IOTA, "200000", std::string(59, 'A'),
         POPUP_TYPE::IOTA_WITHDRAWAL_INCORRECT_ADDRESS},
        {"cash e-mail invalid", CurrencyType::CASH, "", "player@",
         POPUP_TYPE::CASH_WITHDRAWAL_INVALID_EMAIL},
        {"cash e-mail missing", CurrencyType::CASH, "", "  ",
         POPUP_TYPE::CASH_WITHDRAWAL_EMAIL_MISSING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceRig rig;
        // The balances leave one thing wrong per case: 900000 is above the 500000 held, 50,000 is
        // covered but below the minimum, and 25 dollars cover the cash payout, so only the e-mail
        // can fail there. The amount beside the short address, 200000, is one that another test
        // sends successfully.
        rig.Open(5000, 25.0, 500000);
        PanelBalance& p = *rig.panel;
        // IOTA is chosen first in all cases and cash on top of it where needed, so the form
        // doesn't depend on the currency the account opened with.
        p.ButtonPressedEnableIOTA();
        if (c.currency == CurrencyType::CASH)
            p.ButtonPressedEnableUSD();
        rig.Step(2);
        rig.OpenDrawer(*p.GetView().withdraw);
        // Opening the IOTA drawer brings up a notice of its own. It is closed first, or ShownPopUp
        // could report it in place of the refusal.
        if (c.currency == CurrencyType::IOTA) {
            EXPECT_EQ(rig.ShownPopUp(), POPUP_TYPE::FIREFLY_WITHDRAWAL_DEPRECATED);
            rig.parts.oneButton->Close();
            rig.Step(1);
        }
        // Both forms are cast to their shared base because the two branches of a conditional
        // expression need a common type.
        const ContentWithdraw& content =
            c.currency == CurrencyType::IOTA
                ? static_cast<const ContentWithdraw&>(*p.GetView().withdrawIOTA)
                : static_cast<const ContentWithdraw&>(*p.GetView().withdrawUSD);
        content.GetView().address->SetText(c.address);
        // The cash form has no amount field, since its payout is a fixed sum.
        if (content.GetView().amount != nullptr)
            content.GetView().amount->SetText(c.amount);
        rig.Tap(*content.GetView().withdraw);
        rig.Step(2);
        EXPECT_EQ(rig.ShownPopUp(), c.popUp);
        EXPECT_EQ(rig.Sent(kPayoutPath), 0u);
        EXPECT_TRUE(content.GetView().withdraw->gameObject().activeInHierarchy())
            << "the button stays for a corrected try";
    }
}

TEST(BalancePanel, TheCashPayoutIsTenDollarsAndItsReceiptShowsWhenTheBarEnds) {
    BalanceRig r;
    r.Open(0, 25.0);
    r.panel->ButtonPressedEnableUSD();
    r.Step(2);
    r.OpenDrawer(*r.panel->GetView().withdraw);
    // Answers what the opening sent, so that the payout is the pending request when the test
    // replies further down.
    r.AnswerAll();
    const ContentWithdrawUSD& content = *r.panel->GetView().withdrawUSD;
    content.GetView().address->SetText(" player@numbrawl.dev ");
    // Two taps with no frame between them must give one payout, as with Convert.
    r.Tap(*content.GetView().withdraw);
    r.Tap(*content.GetView().withdraw);
    r.Step(2);
    ASSERT_EQ(r.Sent(kPayoutPath), 1u);
    const std::string& body = r.http.Sent().back().body;
    // The comma is part of the match, so 100 or 10.5 would not pass for 10. The address was typed
    // with spaces around it, and the next check expects it without them.
    EXPECT_NE(body.find("\"amount\":10,"), std::string::npos) << body;
    EXPECT_NE(body.find("\"cash_email\":\"player@numbrawl.dev\""), std::string::npos) << body;
    const LayerConfirmWithdraw& confirm = *r.panel->GetView().confirmWithdraw;
    ASSERT_TRUE(confirm.gameObject().activeSelf()) << "what was asked shows while it is sent";
    EXPECT_EQ(confirm.GetView().amount->text(), "$ 10");
    EXPECT_EQ(confirm.GetView().address->text(), "player@numbrawl.dev");
    // The account after the payout: 25 dollars less 10 leaves 15.
    r.http.Reply(200,
                 "{\"user_id\":7,\"current_credit\":0,\"cash_balance\":15.0,\"iota_balance\":0}");
    // Long enough for the bar to run out; the receipt is held back until then even though the
    // reply is already in.
    r.Step(80);
    ASSERT_TRUE(r.panel->GetView().receiptUSD != nullptr &&
                r.panel->GetView().receiptUSD->gameObject().activeSelf());
    EXPECT_FALSE(r.panel->GetView().receiptUSD->GetView().date->text().empty())
        << "the receipt says when the payout was asked for";
    EXPECT_FALSE(confirm.gameObject().activeSelf()) << "the receipt takes its place";
    EXPECT_FALSE(r.panel->IsWaiting());
    // Opening the drawer reports the layer, then the payout reports a first withdrawal. The two
    // taps still make one report.
    EXPECT_EQ(r.analytics.events, (std::vector<std::string>{"layer:open_contentwithdrawusd:cash",
                                                            "first_withdrawal:cash"}));
}

TEST(BalancePanel, AFailedIOTAPayoutLeavesNoConfirmationBehindItsPopUp) {
    BalanceRig r;
    r.Open(0, 0.0, 500000);
    // No currency is pressed here: the account opens on IOTA, so the drawer shows the IOTA form.
    // The address field is left as it is, and the confirmation below shows the account's own
    // address.
    r.OpenDrawer(*r.panel->GetView().withdraw);
    r.parts.oneButton->Close();  // the retired-wallet notice
    r.Step(1);
    r.AnswerAll();
    const ContentWithdrawIOTA& content = *r.panel->GetView().withdrawIOTA;
    content.GetView().amount->SetText("200000");  // to the account's own address: no question
    r.Tap(*content.GetView().withdraw);
    r.Step(2);
    ASSERT_EQ(r.Sent(kPayoutPath), 1u);
    const LayerConfirmWithdraw& confirm = *r.panel->GetView().confirmWithdraw;
    ASSERT_TRUE(confirm.gameObject().activeSelf());
    EXPECT_EQ(confirm.GetView().amount->text(), "200,000 i");
    EXPECT_EQ(confirm.GetView().address->text(), std::string(64, 'A'));
    r.http.Reply(500, "{}", {{"Content-Type", "application/json"}});
    r.Step(80);
    // Once the bar ends the failure replaces the confirmation: the pop-up shows, neither
    // confirmation nor receipt stays, and the withdraw button is back for another try.
    EXPECT_EQ(r.ShownPopUp(), POPUP_TYPE::WITHDRAW_FAILED);
    EXPECT_FALSE(confirm.gameObject().activeSelf());
    EXPECT_FALSE(r.panel->GetView().receiptIOTA->gameObject().activeSelf());
    EXPECT_TRUE(content.GetView().withdraw->gameObject().activeInHierarchy());
}

TEST(BalancePanel, AnUnverifiedAccountsPayoutLeadsToTheEmailsVerificationWhenTheBarEnds) {
    BalanceRig r;
    r.Open(0, 25.0);
    r.panel->ButtonPressedEnableUSD();
    r.Step(2);
    r.OpenDrawer(*r.panel->GetView().withdraw);
    r.AnswerAll();
    const ContentWithdrawUSD& content = *r.panel->GetView().withdrawUSD;
    content.GetView().address->SetText("player@numbrawl.dev");
    r.Tap(*content.GetView().withdraw);
    r.Step(2);
    ASSERT_EQ(r.Sent(kPayoutPath), 1u);
    // It is the error code in the body that marks the unverified account; the failed payout with
    // an empty body leads to WITHDRAW_FAILED instead.
    r.http.Reply(403, R"({"error":{"code":"AUTH/UNVERIFIED-ACCOUNT","message":"verify"}})",
                 {{"Content-Type", "application/json"}});
    r.Step(2);
    EXPECT_EQ(r.ShownPopUp(), POPUP_TYPE::NONE) << "the pop-up waits for the bar";
    r.Step(80);
    ASSERT_EQ(r.ShownPopUp(), POPUP_TYPE::UNVERIFIED_WITHDRAW);
    // Accepting the pop-up moves to the e-mail panel. The frames after it let the change of panels
    // finish before the open states are read.
    r.Tap(*r.parts.twoButton->GetView().ok);
    r.Step(64);
    EXPECT_TRUE(r.parts.panelManager->IsPanelOpen(PanelTypes::VerifyEmail));
    EXPECT_FALSE(r.parts.panelManager->IsPanelOpen(PanelTypes::Balance));
    EXPECT_FALSE(r.panel->GetView().confirmWithdraw->gameObject().activeSelf());
}

TEST(BalancePanel, TheConversionReceiptWaitsForTheNewConversionRatherThanShowAnOldOne) {
    BalanceRig r;
    r.Open(5000);
    // The old record has the currency, type and conversion kind of the one about to be made, so it
    // can be told apart only by its id, time and amounts. Taking the latest known conversion as
    // the receipt would show its 777 tokens.
    TransactionData old;
    old.currencyType = 2;
    old.transactionType = "credit_conversion";
    old.conversionType = 1;
    old.creditConversionID = "c-old";
    old.credits = 777;
    old.transactionUTCTime =
        engine::DateTime::FromUtcTime(r.rest.clock.UtcNow() - std::chrono::hours(5));
    old.transactionTime = old.transactionUTCTime;
    r.balance->AddTransactionData(old);
    r.OpenDrawer(*r.panel->GetView().convertNow);
    r.AnswerAll(60);
    r.Tap(*r.panel->GetView().convert->GetView().convertEnabled);
    r.Step(2);
    ASSERT_EQ(r.Sent(kConvertPath), 1u);
    // This reply carries the new balances but no conversion record, so the receipt has to wait for
    // the transaction list, which is the next request to be answered.
    r.http.Reply(200, R"({"user_id":7,"current_credit":0,"cash_balance":0,"iota_balance":250000})");
    r.Step(80);  // the bar has ended; the refreshed list has not come yet
    const LayerConfirmedConvertNow& receipt = *r.panel->GetView().receiptConvert;
    EXPECT_FALSE(receipt.gameObject().activeSelf()) << "the old conversion is not this receipt";
    // The balance is updated from the conversion's reply at once; only the receipt waits.
    EXPECT_EQ(r.rest.user.IOTABalance(), 250000);
    // Stamped after the bar's frames, so the new record is later than the press, while the old one
    // is five hours earlier.
    const std::string created = engine::DateTime::FromUtcTime(r.rest.clock.UtcNow()).ToIsoString();
    r.http.Reply(
        200,
        R"({"count":1,"records":[{"credit_conversion_id":"c-new","user_id":7,"currency_type":2,)"
        R"("type":"credit_conversion","credits":5000,"iota_value":250000,"conversion_type":1,)"
        R"("created":")" +
            created + R"("}]})");
    r.Step(3);
    ASSERT_TRUE(receipt.gameObject().activeSelf());
    EXPECT_EQ(receipt.GetView().tokens->text(), "5,000");
    EXPECT_EQ(receipt.GetView().earnings->text(), "250,000 i");
}

TEST(TransactionRows, TakeTheirKindFromCurrencyTypeAndConversion) {
    struct Case {
        int32_t currency;
        const char* type;
        int32_t conversion;
        UITransactionType kind;
    };
    // Currency 1 is USD and 2 is IOTA; any other gives NONE, as does an unknown type. Conversion 2
    // marks an automatic conversion, but a payout ignores it: {2, "payout", 2} is still
    // WITHDRAWAL_IOTA. The "fake_" type is treated like the real one.
    const Case cases[] = {
        {1, "payout", 0, UITransactionType::WITHDRAWAL_USD},
        {1, "credit_conversion", 2, UITransactionType::AUTO_CONVERSION_USD},
        {1, "fake_credit_conversion", 2, UITransactionType::AUTO_CONVERSION_USD},
        {1, "credit_conversion", 1, UITransactionType::CONVERSION_USD},
        {2, "payout", 2, UITransactionType::WITHDRAWAL_IOTA},
        {2, "fake_credit_conversion", 2, UITransactionType::AUTO_CONVERSION_IOTA},
        {2, "credit_conversion", 0, UITransactionType::CONVERSION_IOTA},
        {0, "payout", 0, UITransactionType::NONE},
        {2, "refund", 0, UITransactionType::NONE},
    };
    for (const Case& c : cases) {
        TransactionData t;
        t.currencyType = c.currency;
        t.transactionType = c.type;
        t.conversionType = c.conversion;
        EXPECT_EQ(TransactionItem::GetUiTransactionType(t), c.kind)
            << c.currency << " " << c.type << " " << c.conversion;
    }
}

TEST(TransactionRows, AnIOTAPayoutRowSaysWhetherTheLedgerHasTakenIt) {
    struct Case {
        int32_t currency;
        const char* messageId;
        int32_t status;
        const char* shown;
    };
    // For IOTA, an empty message id with status 0 is in progress and status -1 is failed; with an
    // id the bare time shows. The cash row has no id either and still shows the bare time.
    const Case cases[] = {
        {2, "", 0, "14:10 · In progress"},
        {2, "8f2c41d09ab3", 1, "14:10"},
        {2, "", -1, "14:10 · Failed"},
        {1, "", 1, "14:10"},  // cash is paid at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.messageId) + " " + std::to_string(c.status));
        BalanceRig r;
        // The <date> placeholder is replaced by the row's time string, so "14:10" becomes "14:10 ·
        // Failed". That is why the test reads DisplayedText, the text after translation.
        r.terms.tables["en"] = {{"tx_payout_in_progress", "<date> · In progress"},
                                {"tx_payout_failed", "<date> · Failed"}};
        r.Open(0);
        TransactionData t;
        t.currencyType = c.currency;
        t.transactionType = "payout";
        t.payoutID = "p1";
        // Both amounts are filled in so that one record serves the cash and the IOTA cases.
        t.iotaAmnt = 200000;
        t.cashAmnt = 10;
        t.iotaAddress = std::string(64, 'B');
        t.iotaMessageID = c.messageId;
        t.payoutStatus = c.status;
        t.transactionTimeStr = "14:10";
        r.balance->AddTransactionData(t);
        // The record was added behind the panel's back, so the panel is told to rebuild its list.
        r.panel->UpdateTransactions();
        r.Step(2);
        engine::RectTransform* row = r.panel->GetView().transactions->RowFor(0);
        ASSERT_NE(row, nullptr);
        const auto& item = *row->gameObject().GetComponent<TransactionItem>();
        EXPECT_EQ(item.GetView().date->DisplayedText(), c.shown);
    }
}

// The receipt says one thing: confirmed only beside a ledger message, in progress while the
// message is pending, failed when the payout was refused.
TEST(BalancePanel, TheIOTAPayoutReceiptsStatusAgreesWithItsLedgerMessage) {
    struct Case {
        const char* messageId;
        int32_t status;
        const char* message;
        const char* shown;
    };
    // The second case is the telling one: status 1 without a ledger message still reads as in
    // progress. A failed payout has no message either, so its message line keeps "Pending" while
    // the status says failed.
    const Case cases[] = {
        {"", 0, "Pending", "receipt_status_in_progress"},
        {"", 1, "Pending", "receipt_status_in_progress"},
        {"8f2c41d09ab3", 1, "<u>8f2c41d09ab3</u>", "receipt_status_confirmed"},
        {"", -1, "Pending", "receipt_status_failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.messageId) + " " + std::to_string(c.status));
        BalanceRig r;
        r.terms.tables["en"] = {{"receipt_pending", "Pending"}};
        r.Open(0);
        TransactionData t;
        t.currencyType = 2;
        t.transactionType = "payout";
        t.iotaAmnt = 200000;
        t.iotaMessageID = c.messageId;
        t.payoutStatus = c.status;
        // The receipt is filled directly, without drawer, list or request, so only its own choice
        // of texts is tested.
        r.panel->GetView().receiptIOTA->InitializeWithData(t);
        r.Step(1);
        const LayerConfirmedWithdrawIOTA::View& v = r.panel->GetView().receiptIOTA->GetView();
        EXPECT_EQ(v.messageID->DisplayedText(), c.message);
        std::vector<std::string> shown;
        // Collects all the status texts that are visible, so the comparison fails if two show at
        // once or none does.
        for (engine::Text* status : {v.statusConfirmed, v.statusInProgress, v.statusFailed}) {
            if (status->gameObject().activeInHierarchy())
                shown.push_back(status->term());
        }
        EXPECT_EQ(shown, std::vector<std::string>{c.shown});
    }
}

// A list of `count` IOTA conversions, the newest first, with one pending automatic
// conversion on top.
void FillList(BalanceRig& r, int count) {
    // Item i is i + 1 minutes old with 1000 + i tokens and 1,234,567 + i IOTA, so a row's index
    // can be read back from its numbers. Item 500 has 1,500 tokens and 1,235,067 IOTA.
    for (int i = 0; i < count; ++i) {
        TransactionData t;
        t.currencyType = 2;
        t.transactionType = "credit_conversion";
        t.conversionType = 1;
        t.creditConversionID = "c" + std::to_string(i);
        t.credits = 1000 + i;
        t.creditsIOTAValue = 1'234'567 + i;
        t.transactionUTCTime = engine::DateTime::FromUtcTime(r.rest.clock.UtcNow() -
                                                             std::chrono::seconds(60 * (i + 1)));
        t.transactionTime = t.transactionUTCTime;
        t.transactionTimeStr = "row " + std::to_string(i);
        r.balance->AddTransactionData(t);
    }
}

TEST(TransactionRows, AThousandTransactionsCostTheirVisibleRowsAndShowTheirOwnAmounts) {
    BalanceRig r;
    r.Open(5000);
    FillList(r, 1000);
    r.panel->UpdateTransactions();
    r.Step(2);
    engine::ScrollList& list = *r.panel->GetView().transactions;
    EXPECT_EQ(list.Count(), 1000u);
    EXPECT_LT(list.RowObjects(), 20u) << "rows are made for what is seen";
    // Row 500 is far outside the first screen, so showing it puts a different item into the small
    // set of row objects. Leftover data from an earlier item would show up in the amount or date.
    list.ScrollTo(500);
    r.Step(2);
    engine::RectTransform* row = list.RowFor(500);
    ASSERT_NE(row, nullptr);
    const auto* item = row->gameObject().GetComponent<TransactionItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetView().amount->text(), "1,235,067 i") << "a reused row shows its own item";
    EXPECT_EQ(item->GetView().date->text(), "row 500");
    // Its tap opens the conversion's receipt with its numbers.
    r.Tap(*item->GetView().button);
    r.Step(1);
    ASSERT_TRUE(r.panel->GetView().receiptConvert->gameObject().activeSelf());
    EXPECT_EQ(r.panel->GetView().receiptConvert->GetView().tokens->text(), "1,500");
    // Opening a receipt from the list reports an event named after the row's kind; no drawer was
    // opened, so there is no layer report.
    EXPECT_EQ(r.analytics.events, std::vector<std::string>{"event:open_CONVERSION_IOTA"});
}

TEST(TransactionRows, APendingAutomaticConversionShowsPendingAndOpensNothing) {
    BalanceRig r;
    r.Open(5000);
    TransactionData t;
    t.currencyType = 2;
    t.conversionType = 2;
    // The type is taken from the manager's constant, so the test follows the value that the
    // manager itself uses.
    t.transactionType = std::string(BalanceDataManager::kPendingAutoConversionType);
    t.transactionUTCTime = engine::DateTime::FromUtcTime(r.rest.clock.UtcNow());
    r.balance->AddTransactionData(t);
    r.panel->UpdateTransactions();
    r.Step(2);
    engine::RectTransform* row = r.panel->GetView().transactions->RowFor(0);
    ASSERT_NE(row, nullptr);
    const auto* found = row->gameObject().GetComponent<TransactionItem>();
    ASSERT_NE(found, nullptr);
    const auto& item = *found;
    EXPECT_EQ(item.GetView().amount->term(), "tx_pending");
    r.Tap(*item.GetView().button);
    r.Step(1);
    // The tap lands on the row's button, but a pending conversion has no receipt to show.
    EXPECT_FALSE(r.panel->GetView().receiptConvert->gameObject().activeSelf());
}

TEST(BalancePanel, TokensHeldBackForThePotsConversionSayWhatTheirZeroCounts) {
    struct Case {
        const char* name;
        double potAgeSeconds;
        int64_t tokensNow;
        const char* shown;
        const char* caption;
    };
    // 120 tokens were counted for the last pot. 45 seconds after it ended, a count still at 120
    // shows as 0 with the converting caption; a count of 5 is below the pot's, so it shows in
    // full. At 95 seconds the hold is over and 120 shows again.
    const Case cases[] = {
        {"the pot's tokens on their way", 45, 120, "0", "balance_tokens_converting_lbl"},
        {"new tokens since the pot ended", 45, 5, "5", "balance_tokens_lbl"},
        {"the calculation is over", 95, 120, "120", "balance_tokens_lbl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceRig r;
        r.Open(120);  // recorded as the last pot's count: no pot is known yet
        const engine::DateTime now = engine::DateTime::FromUtcTime(r.rest.clock.LocalNow());
        const double age = c.potAgeSeconds;
        // The three functions give a time `age` seconds ago, a time one hour ahead, and false.
        // They capture by value, so they stay valid after this pass's locals are gone.
        r.balance->SetPotTimes(
            {[now, age] { return engine::DateTime(now.Utc() - std::chrono::seconds(int(age))); },
             [now] { return engine::DateTime(now.Utc() + std::chrono::hours(1)); },
             [] { return false; }});
        UserData d;
        d.user_id = 7;
        d.current_credit = c.tokensNow;
        d.default_currency = 2;
        r.rest.user.SetUserData(d);
        // The second SetUserData comes after the pot times are known and must leave the recorded
        // count alone. The cases below mean nothing if it isn't 120.
        ASSERT_EQ(r.rest.user.GetCurrentTokenFromLastPot(), 120);
        r.panel->UpdateNumbers();
        EXPECT_EQ(r.panel->GetView().tokens->text(), c.shown);
        EXPECT_EQ(r.panel->GetView().tokensCaption->term(), c.caption);
    }
}

TEST(BalancePanel, TheChosenCurrencyIsSentOnceWhenThePanelIsLeftByItsBackButton) {
    struct Case {
        std::vector<CurrencyType> taps;
        size_t sent;
    };
    // The account starts on IOTA. Choosing cash is a change and is sent once; going to cash and
    // back to IOTA ends where it began, so nothing is sent, the same as with no tap.
    const Case cases[] = {
        {{CurrencyType::CASH}, 1}, {{CurrencyType::CASH, CurrencyType::IOTA}, 0}, {{}, 0}};
    for (const Case& c : cases) {
        BalanceRig r;
        r.Open(5000);
        r.AnswerAll();
        for (CurrencyType tap : c.taps) {
            r.Tap(tap == CurrencyType::CASH ? *r.panel->GetView().usd : *r.panel->GetView().iota);
            r.Step(1);
        }
        r.Tap(*r.panel->GetView().back);
        r.Step(2);
        // Both methods are added up, so the check is that the change goes out once, whichever of
        // them carries it.
        EXPECT_EQ(r.Sent("/user/me", engine::HttpMethod::Put) +
                      r.Sent("/user/me", engine::HttpMethod::Post),
                  c.sent)
            << c.taps.size() << " taps";
    }
}

TEST(BalancePanel, ItsInformationButtonsLeadThereAndTheirBackLeadsHome) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name a button before any panel exists; it is applied
        // to the case's own rig further down.
        engine::Button* PanelBalance::View::*button;
        Panel* (*target)(const PlatformUIParts&);
        engine::Button* (*back)(const PlatformUIParts&);
        bool blocked;
    };
    // The return type is spelled out because a lambda converts only to a function pointer with its
    // exact return type, and the two targets are different panel classes.
    auto comingSoon = [](const PlatformUIParts& p) -> Panel* { return p.comingSoon; };
    auto whatIsIOTA = [](const PlatformUIParts& p) -> Panel* { return p.whatIsIOTA; };
    auto soonBack = [](const PlatformUIParts& p) { return p.comingSoon->GetView().buttonBack; };
    auto iotaBack = [](const PlatformUIParts& p) { return p.whatIsIOTA->GetView().buttonSkip; };
    const Case cases[] = {
        {"coming soon", &PanelBalance::View::comingSoon, comingSoon, soonBack, false},
        {"what is IOTA", &PanelBalance::View::whatIsIOTA, whatIsIOTA, iotaBack, false},
        {"coming soon, blocked", &PanelBalance::View::comingSoon, comingSoon, soonBack, true},
        {"what is IOTA, blocked", &PanelBalance::View::whatIsIOTA, whatIsIOTA, iotaBack, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceRig r;
        r.Open(5000);
        r.AnswerAll();
        Panel* target = c.target(r.parts);
        engine::Button* button = r.panel->GetView().*c.button;
        ASSERT_NE(button, nullptr);
        // Stands in for a running progress bar without sending a request. While it is set, the
        // same tap must leave the balance panel open and the target closed.
        r.panel->SetIsProgressBarActive(c.blocked);
        r.Tap(*button);
        r.Step(90);  // both slides end well within that
        EXPECT_EQ(target->IsOpen(), !c.blocked);
        EXPECT_EQ(r.panel->IsOpen(), c.blocked);
        // A blocked case ends here, since no other panel opened that could lead back.
        if (c.blocked)
            continue;
        // Closed is not enough: after the slide the panel's object must be inactive as well.
        EXPECT_FALSE(r.panel->gameObject().activeSelf());
        r.Tap(*c.back(r.parts));
        r.Step(90);
        EXPECT_TRUE(r.panel->IsOpen());
        EXPECT_FALSE(target->IsOpen());
    }
}

}  // namespace
}  // namespace kavo::testing
