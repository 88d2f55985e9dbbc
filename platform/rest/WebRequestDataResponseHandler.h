#pragma once

#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/services/Culture.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/Collaborator.h"
#include "platform/rest/IBalanceDataManager.h"
#include "platform/rest/ICheatDetector.h"
#include "platform/rest/IFirebaseManager.h"
#include "platform/rest/IKAVOPlatformManager.h"
#include "platform/rest/IPanelManager.h"
#include "platform/rest/IPlatformEventResponseManager.h"
#include "platform/rest/IStreaksInventory.h"
#include "platform/rest/ISystemManager.h"

namespace kavo {

class RESTAPIConnector;

// The one place where the shared replies of the back end are read into records and applied:
// to the account record, the balance state, the streaks and the system manager. It also
// recognises the authentication errors of any failed call and reacts to them (renew the
// sign-in, or sign out).
//
// Stateless: each operation finishes inside the call. Every reader is atomic: a reply that
// does not read ("Error = " is logged) changes nothing, so a bad reply never leaves the
// account record half-written. Every collaborator may be missing; the operations that need
// one then do nothing. Collaborators are not owned and must outlive the handler, or be
// unset first. Main thread only.
class WebRequestDataResponseHandler : public engine::Component {
  public:
    // Wiring (each may be null).
    void SetUserData(UserAccountData* userData) { _userData = userData; }
    void SetRestAPI(RESTAPIConnector* restAPI) { _restAPI = restAPI; }
    void SetCheatDetector(ICheatDetector* cheatDetector) { _cheatDetector = cheatDetector; }
    void SetStreaksInventory(IStreaksInventory* inventory) { _streaksInventory = inventory; }
    void SetPlatformEventResponseManager(IPlatformEventResponseManager* manager) {
        _platformEventResponseManager = manager;
    }
    void SetPanelManager(IPanelManager* panelManager) { _panelManager = panelManager; }
    void SetSystemManager(ISystemManager* systemManager) { _systemManager = systemManager; }
    void SetBalanceDataManager(IBalanceDataManager* balance) { _balanceDataManager = balance; }
    void SetFirebaseManager(IFirebaseManager* firebase) { _firebaseManager = firebase; }
    void SetPlatformManager(IKAVOPlatformManager* platform) { _platformManager = platform; }
    // The clock for "now" and the device's local time (the system clock when unset).
    void SetClock(const engine::IClock* clock) { _clock = clock; }
    // The culture of the transaction time texts; without one the texts stay empty.
    void SetCulture(const engine::Culture* culture) { _culture = culture; }

    // Success handlers, each taking the response body.
    void OnGetUserDataSuccess(std::string_view responseData);
    void OnProductInfoSuccess(std::string_view responseData);
    void OnAddTokenSucess(std::string_view responseData);
    void OnSpendTokensSuccess(std::string_view responseData);
    void OnGetCurrentTokenValue(std::string_view responseData);
    void OnConvertTokenSuccess(std::string_view responseData);
    void OnUpdateUserIOTAddressSuccess(std::string_view responseData);
    void OnUpdateUserDefaultCurrencySuccess(std::string_view responseData);
    void OnUpdatePolicyVersionSuccess(std::string_view responseData);
    void OnTransactionsListSuccess(std::string_view responseData);
    void OnGetSystemStatusSuccess(std::string_view responseData);
    void OnGetDeviceIntegritySuccess(std::string_view responseData);
    void OnGetUserStreakSuccess(std::string_view responseData);
    void OnUserClaimsStreakSuccess(std::string_view responseData);
    void OnGetCurrenciesInfoSuccess(std::string_view responseData);
    void OnCrossPromoInfoSuccess(std::string_view responseData);

    // Failure handlers, each taking the failure body.
    void OnGetUserDataFailed(std::string_view responseData);
    void OnProductInfoFail(std::string_view responseData);
    void OnConvertTokenFail(std::string_view responseData);
    void OnGetSystemStatusFail(std::string_view responseData);
    void OnGetCurrenciesInfoFailed(std::string_view responseData);
    void OnCrossPromoInfoFail(std::string_view responseData);

    // Renews the sign-in for a body that says the sign-in token is bad ("auth/argument-error",
    // "firebase id", "auth/id-token-expired"), or signs a member out for one that says the
    // account or device is refused ("auth/invalid-device-id", "auth/invalid-account"), in any
    // letter case.
    void HandleCommonRESTErrors(std::string_view responseData);
    // Shows the new numbers on the open panels.
    void UpdateCurrentUI();

  private:
    // Applies a user-record reply: nothing for an empty body.
    void ApplyUpdateUserResponse(std::string_view responseData, std::string_view where);
    // Applies a token reply and reports the credit's outcome.
    void ApplyTokenResponse(std::string_view responseData, std::string_view where);
    const engine::IClock& Clock() const;

    Collaborator<ICheatDetector> _cheatDetector;
    Collaborator<IStreaksInventory> _streaksInventory;
    Collaborator<IPlatformEventResponseManager> _platformEventResponseManager;
    Collaborator<UserAccountData> _userData;
    Collaborator<IPanelManager> _panelManager;
    Collaborator<RESTAPIConnector> _restAPI;
    Collaborator<ISystemManager> _systemManager;
    Collaborator<IBalanceDataManager> _balanceDataManager;
    Collaborator<IFirebaseManager> _firebaseManager;
    Collaborator<IKAVOPlatformManager> _platformManager;
    const engine::IClock* _clock = nullptr;
    const engine::Culture* _culture = nullptr;
};

}  // namespace kavo
