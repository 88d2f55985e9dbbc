/*
 * Fakes for the managers the facade works with, each turning the calls it gets into short text
 * entries in a CallLog. They share one log, so a test can check the order of calls across
 * managers. Public fields set the answers a fake gives, and function hooks let a test add the
 * follow-up a real manager would cause. The entry texts are compared literally by the tests, so
 * changing their format breaks those tests. The log is held by reference and must outlive the
 * fakes.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "platform/facade/IAdManager.h"
#include "platform/facade/IAuthenticationManager.h"
#include "platform/facade/ICrossPromoInventory.h"
#include "platform/facade/IPlatformAnalyticEvents.h"
#include "platform/facade/IPlatformBalanceDataManager.h"
#include "platform/facade/IPlatformPanelManager.h"
#include "platform/facade/IPlatformUIController.h"
#include "platform/facade/IPopUpManager.h"
#include "platform/facade/ITokenEventsManager.h"
#include "platform/facade/ITokensManager.h"
#include "tests/platform/CallLog.h"

namespace kavo::testing {

// Records scores and times without doing any token arithmetic, so the numbers in its entries are
// the ones the caller worked out.
class FakeTokensManager final : public ITokensManager {
  public:
    explicit FakeTokensManager(CallLog& log) : log_(log) {}

    int32_t maxTokens = 100;
    float lastTime = 0.0f;
    int64_t lastScore = 0;
    float addedTime = 0.0f;
    // Not in the call log, whose exact sequences other tests check.
    int keptCreditSends = 0;

    void Initialize(RESTAPIConnector*) override { log_.Add("tokens.Initialize"); }
    void NewGameStarted() override { log_.Add("tokens.NewGameStarted"); }
    // Summed instead of logged: it arrives frame by frame, and an entry for each would upset the
    // exact sequences. Four frames of 1/64 second leave 0.0625 here.
    void UpdateGameTime(float deltaTime) override { addedTime += deltaTime; }
    // The time goes into a field and not into the log entry. LastRecordedGamePlayTime hands it
    // back, so a caller can compare the next report with this one.
    void UpdateGameData(float gamePlayTime, int64_t gameScore) override {
        lastTime = gamePlayTime;
        lastScore = gameScore;
        log_.Add("tokens.UpdateGameData:" + std::to_string(gameScore));
    }
    void GameOver(int64_t finalScore, int32_t level) override {
        log_.Add("tokens.GameOver:" + std::to_string(finalScore) + "|" + std::to_string(level));
    }
    void SetTokenRequestValues(bool toDefault) override {
        log_.Add(std::string("tokens.SetTokenRequestValues:") + (toDefault ? "true" : "false"));
    }
    // The flag is dropped, so tests can count rewards but not tell which kind was asked for.
    void RewardUserTokensForGameSession(bool) override { log_.Add("tokens.Reward"); }
    void CheckFailedTokensOnExpireAndRewardTokens() override { log_.Add("tokens.Resend"); }
    void SpendTokens(int32_t itemIndex) override {
        log_.Add("tokens.SpendTokens:" + std::to_string(itemIndex));
    }
    void SendKeptCredits() override { ++keptCreditSends; }
    int32_t MaxTokensPerGame() const override { return maxTokens; }
    void MaxTokensPerGame(int32_t max) override { maxTokens = max; }
    float LastRecordedGamePlayTime() const override { return lastTime; }

  private:
    CallLog& log_;
};

// Answers every spend index alike, so a test controls affordability through one field and need not
// set up events.
class FakeTokenEventsManager final : public ITokenEventsManager {
  public:
    explicit FakeTokenEventsManager(CallLog& log) : log_(log) {}

    // What CheckForNeededEventData does besides logging (the test answers later when empty).
    std::function<void()> onCheck;
    bool affordable = true;

    // Logs the number of spend names and not the names, as in
    // "numbrawl-score|numbrawl-interstitial|1" for a single one.
    void InitializeMainEvents(RESTAPIConnector*, std::string_view score,
                              std::string_view interstitial,
                              const std::vector<std::string>& spend) override {
        log_.Add("events.InitializeMainEvents:" + std::string(score) + "|" +
                 std::string(interstitial) + "|" + std::to_string(spend.size()));
    }
    // The entry is written before the hook runs, so whatever the hook sets off appears after it in
    // the log.
    void CheckForNeededEventData() override {
        log_.Add("events.CheckForNeededEventData");
        if (onCheck)
            onCheck();
    }
    bool CanAfford(int32_t) const override { return affordable; }
    int32_t GetSpendEventAmount(int32_t) const override { return 50; }
    std::string GetSpendEventName(int32_t) const override { return "spend"; }
    // The two referral amounts, 5 and 7, differ so that a mix-up between them shows.
    int64_t UserReferredTokenAmount() const override { return 5; }
    int64_t UserRefersOthersTokenAmount() const override { return 7; }

  private:
    CallLog& log_;
};

// Plays no ad and reports no outcome. A test that needs a close, a reward or a failure calls the
// facade itself after PlayAd.
class FakeAdManager final : public IAdManager {
  public:
    explicit FakeAdManager(CallLog& log) : log_(log) {}

    bool ready = false;
    bool initialized = false;
    AdUnit unit = AdUnit::INTERSTITIAL;
    // What Initialize does besides logging (the real one reports to the facade).
    std::function<void()> onInitialize;

    // The initialized flag is set before the hook runs, so code called from the hook already sees
    // a manager that is ready for use.
    void Initialize() override {
        log_.Add("ads.Initialize");
        initialized = true;
        if (onInitialize)
            onInitialize();
    }
    bool IsInitialized() const override { return initialized; }
    // One answer for all placements, and not logged, so the number of readiness questions has to
    // be read from the analytics entries.
    bool IsAdReady(AdPlacementType) override { return ready; }
    void PrepareToShowAd(AdPlacementType p) override {
        log_.Add("ads.PrepareToShowAd:" + std::string(ToString(p)));
    }
    void PlayAd(AdPlacementType p) override { log_.Add("ads.PlayAd:" + std::string(ToString(p))); }
    void UpdateNextAdUnit(AdPlacementType p) override {
        log_.Add("ads.UpdateNextAdUnit:" + std::string(ToString(p)));
    }
    AdUnit GetCurrentAdUnitForPlacementType(AdPlacementType) const override { return unit; }

  private:
    CallLog& log_;
};

class FakePanelManager final : public IPlatformPanelManager {
  public:
    explicit FakePanelManager(CallLog& log) : log_(log) {}

    void UpdateUIWithNewNumbers() override { log_.Add("panels.UpdateUIWithNewNumbers"); }
    void ShowPlatformPauseButton() override { log_.Add("panels.ShowPlatformPauseButton"); }
    void HidePlatformPauseButton() override { log_.Add("panels.HidePlatformPauseButton"); }
    void ShowGameFrontAndUpgradePopUp() override {
        log_.Add("panels.ShowGameFrontAndUpgradePopUp");
    }
    // Writes the panel as its enum number; PanelTypes::Login gives "panels.Logout:3". Reordering
    // that enum would change the entries.
    void Logout(PanelTypes destPanel) override {
        log_.Add("panels.Logout:" + std::to_string(static_cast<int>(destPanel)));
    }
    // The color itself is not recorded, only that one was set.
    void SetPlatformButtonColor(engine::Color) override {
        log_.Add("panels.SetPlatformButtonColor");
    }

  private:
    CallLog& log_;
};

// The callbacks are dropped, so no button press is ever simulated. A test can see that a pop-up
// was opened, not what follows from it.
class FakePopUpManager final : public IPopUpManager {
  public:
    explicit FakePopUpManager(CallLog& log) : log_(log) {}

    void OpenPopUpOneButton(POPUP_TYPE type, TextCallback) override {
        log_.Add("popups.OneButton:" + std::to_string(static_cast<int>(type)));
    }
    // Uses its own prefix, "popups.OneButtonText", so a search for the plain overload's entry does
    // not match a pop-up with custom text.
    void OpenPopUpOneButton(POPUP_TYPE type, std::string_view message, std::string_view button,
                            TextCallback) override {
        log_.Add("popups.OneButtonText:" + std::to_string(static_cast<int>(type)) + "|" +
                 std::string(message) + "|" + std::string(button));
    }

  private:
    CallLog& log_;
};

// Keeps the overlay's open state so that the facade has something to ask about before closing it.
class FakeUIController final : public IPlatformUIController {
  public:
    explicit FakeUIController(CallLog& log) : log_(log) {}

    bool open = false;
    std::function<void()> onClosed;

    void Init() override { log_.Add("ui.Init"); }
    // The callback is only stored. The test runs onClosed itself when the player is meant to have
    // closed the promotion.
    void ShowAfterGamePlayOverlay(std::function<void()> onCrossPromoClosed) override {
        log_.Add("ui.ShowAfterGamePlayOverlay");
        open = true;
        onClosed = std::move(onCrossPromoClosed);
    }
    bool NonGameOverlayUIIsOpen() const override { return open; }
    // Changes the flag without running onClosed, so closing from the facade's side does not count
    // as the player closing it.
    void CloseNonGameOverlayUI() override {
        log_.Add("ui.CloseNonGameOverlayUI");
        open = false;
    }
    void OnPlatformOpen() override { log_.Add("ui.OnPlatformOpen"); }
    void OnPlatformClosed() override { log_.Add("ui.OnPlatformClosed"); }

  private:
    CallLog& log_;
};

class FakeAnalytics final : public IPlatformAnalyticEvents {
  public:
    explicit FakeAnalytics(CallLog& log) : log_(log) {}

    void RecordFirebasePlatformEvent(std::string_view name) override {
        log_.Add("analytics.platform:" + std::string(name));
    }
    void InitializeAnalytics() override { log_.Add("analytics.Initialize"); }
    void RecordFirstLaunch() override { log_.Add("analytics.FirstLaunch"); }
    void RecordVerified() override { log_.Add("analytics.Verified"); }
    void RecordFirebaseGameEvent(std::string_view name) override {
        log_.Add("analytics.game:" + std::string(name));
    }
    // Joins name, parameter and value, for example "start_game|level=3". The overload without a
    // parameter writes just the name.
    void RecordFirebaseGameEvent(std::string_view name, std::string_view p,
                                 std::string_view v) override {
        log_.Add("analytics.game:" + std::string(name) + "|" + std::string(p) + "=" +
                 std::string(v));
    }
    // The first part tells whether an ad was ready, so a mere readiness question and a granted
    // request can be counted apart.
    void RecordAdRequest(bool ok, AdPlacementType p) override {
        log_.Add(std::string("analytics.adRequest:") + (ok ? "true" : "false") + "|" +
                 std::string(ToString(p)));
    }
    void RecordAdFailed(AdPlacementType p, AdUnit u) override { Ad("adFailed", p, u); }
    void RecordAdClosed(AdPlacementType p, AdUnit u) override { Ad("adClosed", p, u); }
    void RecordAdSuccess(AdPlacementType p, AdUnit u) override { Ad("adSuccess", p, u); }

  private:
    // Shared by the three outcome events so that they keep one shape, such as
    // "analytics.adFailed:GAMEOVER|INTERSTITIAL".
    void Ad(std::string_view what, AdPlacementType p, AdUnit u) {
        log_.Add("analytics." + std::string(what) + ":" + std::string(ToString(p)) + "|" +
                 std::string(ToString(u)));
    }
    CallLog& log_;
};

class FakeBalance final : public IPlatformBalanceDataManager {
  public:
    explicit FakeBalance(CallLog& log) : log_(log) {}

    // The update methods with empty bodies leave no trace; only the paging reset and the clearing
    // at logout can be checked through the log.
    void UpdateCurrencies(std::string_view) override {}
    void UpdateCurrentTokenValue(const TokenValueData&) override {}
    void ResetNextTransactionRequestIndex() override { log_.Add("balance.ResetPaging"); }
    void AddTransactionData(const TransactionData&) override {}
    void NeedNewConversionRates(bool) override {}
    void ClearDataOnUserLogout() override { log_.Add("balance.ClearDataOnUserLogout"); }

  private:
    CallLog& log_;
};

// Implements both the manager and the service status, so one object can fill both roles and a test
// sets both from the same place.
class FakeAuthentication final : public IAuthenticationManager, public IAuthServiceStatus {
  public:
    explicit FakeAuthentication(CallLog& log) : log_(log) {}

    bool safe = true;
    bool complete = false;

    void Initialize(IPlatformPanelManager*, IPopUpManager*, RESTAPIConnector*) override {
        log_.Add("auth.Initialize");
    }
    // Leaves the complete flag untouched, so the attempt counts as unfinished and is made again
    // until the test says otherwise.
    void AttemptAutoLogin() override { log_.Add("auth.AttemptAutoLogin"); }
    bool AttemptedAutoLoginComplete() const override { return complete; }
    // Only a change made through this method is logged. A test that writes the field directly
    // leaves no entry.
    void AttemptedAutoLoginComplete(bool value) override {
        complete = value;
        log_.Add(std::string("auth.Complete:") + (value ? "true" : "false"));
    }
    bool SafeToUse() const override { return safe; }
    bool Initialized() const override { return safe; }

  private:
    CallLog& log_;
};

// Keeps the items it was given last, so a test can look at their content, which the log leaves
// out.
class FakeCrossPromoInventory final : public ICrossPromoInventory {
  public:
    explicit FakeCrossPromoInventory(CallLog& log) : log_(log) {}

    std::vector<Item> items;

    void Initialize(engine::Component&) override { log_.Add("crosspromo.Initialize"); }
    // Replaces the whole list and does not add to it. An empty update is logged too, with a count
    // of 0.
    void UpdateInventory(const std::vector<Item>& newItems) override {
        items = newItems;
        log_.Add("crosspromo.UpdateInventory:" + std::to_string(newItems.size()));
    }

  private:
    CallLog& log_;
};

}  // namespace kavo::testing
