/*
 * Fakes of the platform interfaces the sign-in code calls, for tests that check which calls were
 * made and in what order. They write to one CallLog passed in by reference, so calls to different
 * managers appear in a single sequence; the log must outlive them. Methods with an empty body
 * leave no entry, so a test cannot tell whether they were called. The panel fake also keeps which
 * panels are open, because the code under test asks for that.
 */
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/auth/ISignInPanelManager.h"
#include "platform/auth/ISignUpAnalytics.h"
#include "platform/facade/IPlatformPanelManager.h"
#include "platform/facade/IPopUpManager.h"
#include "platform/facade/ITokensManager.h"
#include "platform/rest/IPlatformEventResponseManager.h"
#include "tests/platform/CallLog.h"

namespace kavo::testing {

// The panel manager: which panels are open, and the moves asked of it.
class FakePanels final : public IPlatformPanelManager, public ISignInPanelManager {
  public:
    explicit FakePanels(CallLog& log) : log_(log) {}

    // Public so that a test can set or inspect the state directly.
    std::set<PanelTypes> open;
    // The panel shown last. ClosePanel leaves it alone, so after a close it may name a panel that
    // is no longer in the open set.
    PanelTypes current = PanelTypes::None;

    // Changes the state without a log entry, so a test can set the starting panel and keep its
    // expected calls short. OpenPanel goes through here too, after logging.
    void Show(PanelTypes panel) {
        open.insert(panel);
        current = panel;
    }

    bool IsPanelOpen(PanelTypes panel) const override { return open.count(panel) > 0; }
    PanelTypes CurrentPanelType() const override { return current; }
    void OpenPanel(PanelTypes panel, TransitionTypes t) override {
        // Logged as numbers: panel value 3 with transition value 1 reads "panels.Open:3|1".
        // Renumbering either enum changes the strings tests compare with.
        log_.Add("panels.Open:" + std::to_string(static_cast<int>(panel)) + "|" +
                 std::to_string(static_cast<int>(t)));
        Show(panel);
    }
    void ClosePanel(PanelTypes panel, TransitionTypes t) override {
        log_.Add("panels.Close:" + std::to_string(static_cast<int>(panel)) + "|" +
                 std::to_string(static_cast<int>(t)));
        open.erase(panel);
    }

    void UpdateUIWithNewNumbers() override {}
    void ShowPlatformPauseButton() override {}
    void HidePlatformPauseButton() override {}
    void ShowGameFrontAndUpgradePopUp() override { log_.Add("panels.Upgrade"); }
    // Logs the request alone; the open set and the current panel stay as they were.
    void Logout(PanelTypes destPanel) override {
        log_.Add("panels.Logout:" + std::to_string(static_cast<int>(destPanel)));
    }
    void SetPlatformButtonColor(engine::Color) override {}

  private:
    CallLog& log_;
};

// Records the pop-up's type as a number. The callback is dropped, so code waiting for the player's
// answer gets none from here.
class FakePopUps final : public IPopUpManager {
  public:
    explicit FakePopUps(CallLog& log) : log_(log) {}

    void OpenPopUpOneButton(POPUP_TYPE type, TextCallback) override {
        log_.Add("popup:" + std::to_string(static_cast<int>(type)));
    }
    // Writes the same entry as the shorter overload; the texts are not recorded, so the log does
    // not show which of the two was called.
    void OpenPopUpOneButton(POPUP_TYPE type, std::string_view, std::string_view,
                            TextCallback) override {
        log_.Add("popup:" + std::to_string(static_cast<int>(type)));
    }

  private:
    CallLog& log_;
};

// The tokens manager, for the retry of credits held back for an expired sign-in.
class FakeTokens final : public ITokensManager {
  public:
    explicit FakeTokens(CallLog& log) : log_(log) {}

    void Initialize(RESTAPIConnector*) override {}
    void NewGameStarted() override {}
    void UpdateGameTime(float) override {}
    // Keeps the time for LastRecordedGamePlayTime and drops the second value; nothing is logged.
    void UpdateGameData(float time, int64_t) override { lastTime_ = time; }
    void GameOver(int64_t, int32_t) override {}
    void SetTokenRequestValues(bool) override {}
    void RewardUserTokensForGameSession(bool) override {}
    // The entry is named "tokens.Resend", unlike the method, so search the log for that.
    void CheckFailedTokensOnExpireAndRewardTokens() override { log_.Add("tokens.Resend"); }
    void SpendTokens(int32_t) override {}
    void SendKeptCredits() override {}
    int32_t MaxTokensPerGame() const override { return 100; }
    void MaxTokensPerGame(int32_t) override {}
    float LastRecordedGamePlayTime() const override { return lastTime_; }

  private:
    CallLog& log_;
    // Zero until the first UpdateGameData.
    float lastTime_ = 0.0f;
};

// Shows which way a fetch of user data was reported, and where that falls among the other
// managers' calls.
class FakeEventResponses final : public IPlatformEventResponseManager {
  public:
    explicit FakeEventResponses(CallLog& log) : log_(log) {}
    void OnGetUserDataSuccess() override { log_.Add("responses.OnGetUserDataSuccess"); }
    void OnGetUserDataFailure() override { log_.Add("responses.OnGetUserDataFailure"); }

  private:
    CallLog& log_;
};

// One entry per recorded sign-up, so a test can also notice a success counted twice.
class FakeSignUpAnalytics final : public ISignUpAnalytics {
  public:
    explicit FakeSignUpAnalytics(CallLog& log) : log_(log) {}
    void RecordSignUpSuccess() override { log_.Add("analytics.RecordSignUpSuccess"); }

  private:
    CallLog& log_;
};

}  // namespace kavo::testing
