#pragma once

#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsNames.h"
#include "platform/analytics/GameAnalyticsManager.h"
#include "platform/auth/ISignUpAnalytics.h"
#include "platform/facade/IPlatformAnalyticEvents.h"
#include "platform/facade/PanelTypes.h"

namespace kavo {

class IAuthServiceStatus;
class IGeneralAnalyticsClient;
class ProtectedPreferences;

// The one analytics entry point of the platform. Named events go to the general service
// (only while the authentication service client reports it is ready; otherwise they are
// dropped), funnel, design, ad and error events to the game-analytics manager; the
// once-only first-time flags are kept in the protected preferences.
//
// Holds pointers to its collaborators; each must outlive it (the general client and the
// status may be null: then no general event is sent). Main thread only.
class AnalyticEvents final : public IPlatformAnalyticEvents, public ISignUpAnalytics {
  public:
    static constexpr std::string_view AD_ACTION_SHOW = "ad-show";
    static constexpr std::string_view AD_ACTION_FAILED = "ad-failed";
    static constexpr std::string_view AD_ACTION_ClICKED = "ad-clicked";
    static constexpr std::string_view AD_ACTION_LOADED = "ad-loaded";
    static constexpr std::string_view AD_ACTION_REQUEST = "ad-requested";
    static constexpr std::string_view AD_ACTION_RECEIVEDREWARD = "ad-receivedreward";
    static constexpr std::string_view AD_TYPE_INT = "ad-type-int";
    static constexpr std::string_view AD_TYPE_RV = "ad-type-rv";
    static constexpr std::string_view AD_PLACEMENT_GAMEOVER = "GameOver";
    static constexpr std::string_view AD_PLACEMENT_MIDGAME = "MidGame";
    static constexpr std::string_view AD_PLACEMENT_NEWCHANCE = "NewChance";
    static constexpr std::string_view KEYBOARD_OPEN_EVENT = "keyboard_open";
    static constexpr std::string_view KEYBOARD_CLOSED_EVENT = "keyboard_closed";
    // The longest event name sent to the general service; longer names keep their start.
    static constexpr std::size_t _maxFirebaseStrLen = kMaxEventNameLength;

    // The first-time flags (protected preferences holding 1 once set).
    static constexpr std::string_view _agreeToPolicyKey = "isa_atp_k";
    static constexpr std::string_view _verifiedKey = "isa_v_k";
    static constexpr std::string_view _firstTokenEarnedKey = "isa_fte_k";
    static constexpr std::string_view _firstWithdrawalKey = "isa_fw_k";
    static constexpr std::string_view _watchedFirstAD = "isa_wfa_k";
    static constexpr std::string_view _firstLaunchKey = "isa_fl_k";
    static constexpr std::string_view _firstSignUpKey = "isa_fsu_k";

    AnalyticEvents(GameAnalyticsManager& gameAnalytics, ProtectedPreferences& prefs,
                   IGeneralAnalyticsClient* general, const IAuthServiceStatus* serviceStatus);

    void SetGeneralClient(IGeneralAnalyticsClient* general) { _general = general; }
    void SetServiceStatus(const IAuthServiceStatus* status) { _serviceStatus = status; }
    // Whether the general service takes events now.
    bool GeneralServiceReady() const;

    // --- General service ---
    void InitializeAnalytics() override;
    void RecordOpenPanel(PanelTypes panelType);
    void RecordOpenPopUp(std::string_view popUpTypeStr);
    void RecordClosedPopUp(std::string_view popUpTypeStr);
    void RecordFirebaseGameEvent(std::string_view eventName) override;
    void RecordFirebaseGameEvent(std::string_view eventName, std::string_view param1Name,
                                 std::string_view param1Value) override;
    void RecordFirebasePlatformEvent(std::string_view eventName) override;
    void RecordFirebasePlatformEvent(std::string_view eventName, std::string_view param1Name,
                                     std::string_view param1Value);
    void RecordCurrencyLayerOpen(std::string_view layerName, std::string_view type);
    void RecordAdRequest(bool requestSuccess, AdPlacementType adPlacementType) override;
    void RecordAdFailed(AdPlacementType adPlacementType, AdUnit adUnit) override;
    void RecordAdClosed(AdPlacementType adPlacementType, AdUnit adUnit) override;
    void RecordAdSuccess(AdPlacementType adPlacementType, AdUnit adUnit) override;

    // --- Game-analytics service ---
    void RecordFirstLaunch() override;
    void RecordTutorialStart();
    void RecordTutorialEnd();
    void RecordSignUpView();
    void RecordSignUpEnsureEmailView();
    void RecordFirstSignUp();
    void RecordSignUpClick();
    // Also starts the first-time funnel.
    void RecordSignUpSuccess() override;
    void RecordPolicyAgreement();
    void RecordVerified() override;
    void RecordEarnedFirstToken();
    void RecordFirstWithdrawal(bool iota);
    void RecordFirstAdWatched(bool member);
    void RecordAdEvent(bool member, std::string_view actionStr, std::string_view adTypeStr,
                       std::string_view sdkName, std::string_view errorStr,
                       std::string_view placement);
    void RecordHowToWithdrawOpen();
    void RecordClickedDownloadTanglePay();
    void RecordClickedLearnMoreTanglePay();
    void RecordAnyBrainStartSDKError(std::string_view errorStr);

    // The member's name of a panel ("HowToWithdrawIOTA").
    static std::string_view PanelName(PanelTypes panelType);

  private:
    // Reads the flag (absent: 0) and writes 1 when it read 0.
    void SetFlagOnce(std::string_view key);
    void RecordAdOutcome(std::string_view operation, std::string_view eventName,
                         AdPlacementType placement, AdUnit unit);

    GameAnalyticsManager* _gameAnalytics;
    ProtectedPreferences* _prefs;
    IGeneralAnalyticsClient* _general;
    const IAuthServiceStatus* _serviceStatus;
};

}  // namespace kavo
