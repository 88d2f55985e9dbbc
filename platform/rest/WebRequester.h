#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/services/Http.h"
#include "platform/account/UserAccountData.h"
#include "platform/rest/IAnalyticEvents.h"
#include "platform/rest/ISystemManager.h"
#include "platform/rest/NetworkHelper.h"
#include "platform/rest/REST.h"
#include "platform/rest/WebRequest.h"
#include "platform/rest/WebRequestQueryParam.h"

namespace kavo {

class NetworkStatus;
class TimeManager;
class WebRequestDataResponseHandler;

// Sends every back-end call. For each it checks the app version and the account record,
// records the "rest_" analytics event, builds the request with the signed header set and runs
// it as a routine hosted by the timer manager. The outcome is routed first to the shared
// response handling and the connectivity status, then to the caller's callbacks:
//   - success (HTTP 200): the response handler by kind, then the network is marked connected,
//     then onRequestSuccesss(body);
//   - failure (any other outcome of a sent request): the "rest_fail_" event, the response
//     handler by kind, the common authentication errors, a connectivity probe, then
//     onRequestError(body).
// A call refused before sending (app version too old, no account record, no timer host) goes
// through the failure routing with the texts "app version is not okay" / "no user data" /
// "no timer manager to run the request", and then ends for the caller as a failure with that
// text: onRequestError(reason) and onFailure (status 0, marked refused), each once. Nothing
// is sent. A caller that waits on a call refused for the app version also gets the update
// pop-up shown (the system manager's version check with pop-up). No call is ever repeated.
//
// The HTTP service and the header builder must outlive every request in flight. The other
// collaborators may be missing and must outlive the requester or be unset first. A request
// still in flight when the requester goes reports to the caller's callbacks only.
// Main thread only.
class WebRequester : public engine::Component {
  public:
    // The reasons of a call refused before sending, as the caller's callbacks receive them.
    static constexpr std::string_view kRefusedAppVersion = "app version is not okay";
    static constexpr std::string_view kRefusedNoUserData = "no user data";
    static constexpr std::string_view kRefusedNoTimer = "no timer manager to run the request";

    // `uniqueID` gives the device's unique identifier.
    WebRequester(engine::Http& http, const NetworkHelper& networkHelper,
                 std::function<std::string()> uniqueID);
    ~WebRequester() override;

    void SetUserData(UserAccountData* userData) { _userData = userData; }
    void SetResponseHandler(WebRequestDataResponseHandler* handler) {
        _webReqDataHandler = handler;
    }
    void SetNetworkStatus(NetworkStatus* networkStatus) { _networkStatus = networkStatus; }
    void SetSystemManager(ISystemManager* systemManager) { _systemManager = systemManager; }
    void SetAnalytics(IAnalyticEvents* analytics) { _analytics = analytics; }
    // The host of the request routines; TimeManager::Instance of the scene when unset.
    void SetTimeManager(TimeManager* timeManager) { _timeManager = timeManager; }
    // Shows or hides the platform's activity indicator; may be empty.
    void SetActivityIndicator(std::function<void(bool)> indicator) {
        _activityIndicator = std::move(indicator);
    }

    using ResponseCallback = WebRequest::ResponseCallback;
    using FailureCallback = WebRequest::FailureCallback;

    // A GET with the query parameters in order (appended unescaped). onFailure gets every
    // failure with its status.
    void SendGetRequest(REST restType, std::string url,
                        std::span<const WebRequestQueryParam> queryParams,
                        ResponseCallback onRequestSuccesss = {},
                        ResponseCallback onRequestError = {}, FailureCallback onFailure = {});
    // A POST; an empty bodyJson sends no body. onFailure gets every failure with its status.
    void SendPostRequest(REST restType, std::string url, std::string bodyJson,
                         ResponseCallback onRequestSuccesss = {},
                         ResponseCallback onRequestError = {}, FailureCallback onFailure = {});
    // A DELETE, without a body.
    void SendDeleteRequest(REST restType, std::string url, ResponseCallback onRequestSuccesss = {},
                           ResponseCallback onRequestError = {});

    // True when a system manager is attached and its version check (without pop-up) passes.
    bool AppVersionOK();

    // The outcome routing of every call.
    void OnCallSucceed(REST restType, std::string_view data);
    void OnCallFailed(REST restType, std::string_view data);

    const NetworkHelper& GetNetworkHelper() const { return _networkHelper; }

  private:
    // The checks before sending; false (and the refusal reported) when the call is refused.
    bool CanSend(REST restType, const ResponseCallback& onRequestError,
                 const FailureCallback& onFailure = {});
    // The failure routing of a call refused before sending, then the caller's callbacks with
    // the reason; `outdatedApp` also shows the update pop-up to a caller that waits.
    void Refuse(REST restType, std::string_view reason, const ResponseCallback& onRequestError,
                const FailureCallback& onFailure, bool outdatedApp = false);
    // Signs, wires and starts the request.
    void Launch(std::unique_ptr<WebRequest> request, ResponseCallback onRequestSuccesss,
                ResponseCallback onRequestError, FailureCallback onFailure = {});
    void RecordEvent(std::string_view prefix, REST restType);

    engine::Http& _http;
    const NetworkHelper& _networkHelper;
    std::function<std::string()> _uniqueID;

    UserAccountData* _userData = nullptr;
    WebRequestDataResponseHandler* _webReqDataHandler = nullptr;
    NetworkStatus* _networkStatus = nullptr;
    ISystemManager* _systemManager = nullptr;
    IAnalyticEvents* _analytics = nullptr;
    TimeManager* _timeManager = nullptr;
    std::function<void(bool)> _activityIndicator;
    // Requests in flight hold a weak view of this; it dies with the requester, so a request
    // that outlives it never calls into it.
    std::shared_ptr<WebRequester*> _self;
};

}  // namespace kavo
