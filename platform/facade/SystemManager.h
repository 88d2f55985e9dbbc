#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/services/DateTime.h"
#include "platform/core/Collaborator.h"
#include "platform/rest/AddTokenFailedData.h"
#include "platform/rest/ISystemManager.h"
#include "platform/rest/SystemStatusData.h"

namespace engine {
class Scene;
}

namespace kavo {

class IBalanceDataManager;
class ICrossPromoInventory;
class IPlatformPanelManager;
class IPopUpManager;
class KAVOPlatformManager;
class RESTAPIConnector;
class UserAccountData;

// Fetches and holds what the back end says about the product and the system: the score
// factor, the oldest app version still accepted (an outdated app is blocked), the current
// pot, and whether tokens can be earned now. It also hands the cross-promotion list to its
// inventory, re-checks all this when the app returns from the background (at most every
// 300 s), and flags a device clock that is past the end of the current pot.
//
// Pot dates arrive as UTC texts "yyyy-MM-ddTHH:mm:ss.fffZ"; they are read on the first read
// after they changed and turned into the device's local time. The clock's error check runs
// on every read of the pot start or end.
//
// The collaborators are not owned; each may be missing and must outlive the manager or be
// unset first. The clock defaults to the system clock. Main thread only.
class SystemManager : public engine::Component, public ISystemManager {
  public:
    // A device clock this far past the end of the current pot is taken to be wrong.
    static constexpr double kPotClockToleranceSeconds = 180.0;
    // The shortest time between two re-checks on resume.
    static constexpr double kResumeCheckIntervalSeconds = 300.0;
    static constexpr std::string_view kEarningInactiveCode = "credit_earning_inactive";

    static SystemManager& Instance(engine::Scene& scene);

    // --- Wiring ---
    void SetPlatformManager(KAVOPlatformManager* platform) { _platform = platform; }
    void SetCrossPromoInventory(ICrossPromoInventory* inventory) {
        _crossPromoInventory = inventory;
    }
    void SetUserData(UserAccountData* userData) { _userData = userData; }
    void SetPanelManager(IPlatformPanelManager* panelManager) { _panelManager = panelManager; }
    void SetPopUpManager(IPopUpManager* popUpManager) { _popUpManager = popUpManager; }
    void SetRestAPI(RESTAPIConnector* restAPI) { _restAPI = restAPI; }
    void SetBalanceDataManager(IBalanceDataManager* balance) { _balanceDataManager = balance; }
    // The clock for "now" and for the device's local time; must outlive the manager.
    void SetClock(const engine::IClock* clock) { _clock = clock; }

    // --- ISystemManager ---

    // True while the facade is not initialised or the app version is acceptable. Otherwise
    // false, and with forcePopUp the game's front shows the update pop-up.
    bool VersionCheck(bool forcePopUp) override;
    bool HasAppProductName() const override;
    void OnProductInfoSuccess(std::string_view responseData) override;
    void OnProductInfoFail(std::string_view responseData) override;
    void OnGetSystemStatusSuccess(std::string_view responseData) override;
    void OnGetSystemStatusFail(std::string_view responseData) override;
    void OnCrossPromoInfoSuccess(std::string_view responseData) override;
    void OnCrossPromoInfoFail(std::string_view responseData) override;

    // For a user with a back-end ID, asks again for product information and system status,
    // unless the last re-check was 300 s ago or less.
    void CheckProductAndSystemOnResume();

    // Tokens can be earned: the status says so and carries a message.
    bool CanEarnActiveCredits() const;
    const std::string& CreditEarningMessage() const { return _systemStatus.credit_earning_message; }
    const SystemStatusData& SystemStatus() const { return _systemStatus; }
    // A refused credit: "credit_earning_inactive" switches earning off and shows the back
    // end's message the first time.
    void HandleAddTokenError(const AddTokenFailedData& tokenFailedData);

    // --- Pot and clock ---

    // The pot's start and end in the device's local time; the minimum date until known.
    engine::DateTime GetPotStartTime();
    engine::DateTime GetPotEndTime();
    bool ErrorWithPotTime() const { return _errorWithPotTime; }
    // Parses new pot texts, re-checks the device clock, refreshes the panels' numbers.
    void SetPotTimes();
    const std::string& PotStartUTCText() const { return _potStartUTCStr; }
    const std::string& PotEndUTCText() const { return _potEndUTCStr; }
    // Stores the pot texts of a product information (a new start marks new pot times).
    void TakePotTexts(std::string_view startDate, std::string_view endDate);

  protected:
    void Awake() override;

  private:
    const engine::IClock& Clock() const;
    void ContinueStartUp();
    // The UTC text as a local date-time; the minimum date when it does not read.
    engine::DateTime ToLocalTime(std::string_view utcText) const;

    Collaborator<ICrossPromoInventory> _crossPromoInventory;
    Collaborator<UserAccountData> _userData;
    SystemStatusData _systemStatus;
    bool _alreadyToldUserTokensSystemDown = false;
    std::string _potStartUTCStr;
    std::string _potEndUTCStr;
    bool _hasPotStart = false;
    engine::DateTime _potStartLocalTime;
    engine::DateTime _potEndLocalTime;
    bool _haveNewPotTimes = false;
    bool _errorWithPotTime = false;
    std::optional<engine::UtcTime> _lastSystemCheck;
    Collaborator<IPlatformPanelManager> _panelManager;
    Collaborator<IPopUpManager> _popUpManager;
    Collaborator<RESTAPIConnector> _restAPI;
    Collaborator<KAVOPlatformManager> _platform;
    Collaborator<IBalanceDataManager> _balanceDataManager;
    const engine::IClock* _clock = nullptr;
};

}  // namespace kavo
