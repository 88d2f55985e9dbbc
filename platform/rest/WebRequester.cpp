/*
 * Turns each call into a routine on the timer host and spreads its outcome over the shared
 * handling. A send passes CanSend, builds the request for its verb, records the event and hands
 * over to Launch, which attaches two sets of callbacks: the routing into OnCallSucceed or
 * OnCallFailed, and the caller's own. Refuse enters OnCallFailed directly, so a call that was
 * never sent is routed like a failed transfer. The collaborators used for routing are looked up
 * when the outcome arrives, so a handler replaced in the meantime gets the answer.
 */
#include "platform/rest/WebRequester.h"

#include <utility>

#include "platform/core/PlatformDebugConsole.h"
#include "platform/core/TimeManager.h"
#include "platform/rest/DeleteWebRequest.h"
#include "platform/rest/GetWebRequest.h"
#include "platform/rest/NetworkStatus.h"
#include "platform/rest/PostWebRequest.h"
#include "platform/rest/RestLogText.h"
#include "platform/rest/WebRequestDataResponseHandler.h"

namespace kavo {

// _self holds the address of this very object, so the requester must stay where it was built while
// requests are in flight.
WebRequester::WebRequester(engine::Http& http, const NetworkHelper& networkHelper,
                           std::function<std::string()> uniqueID)
    : _http(http),
      _networkHelper(networkHelper),
      _uniqueID(std::move(uniqueID)),
      _self(std::make_shared<WebRequester*>(this)) {}

WebRequester::~WebRequester() = default;

// A missing system manager counts as a failed check, so every send is refused until
// SetSystemManager has been called.
bool WebRequester::AppVersionOK() {
    return _systemManager != nullptr && _systemManager->VersionCheck(false);
}

// A call that is sent and then fails gives both a "rest_" and a "rest_fail_" event. One refused in
// CanSend gives only "rest_fail_", while one refused in Launch gives both, because the senders
// record their event before launching.
void WebRequester::RecordEvent(std::string_view prefix, REST restType) {
    if (_analytics == nullptr)
        return;
    std::string name(prefix);
    name.append(RESTNameLower(restType));
    _analytics->RecordFirebasePlatformEvent(name);
}

// Runs entirely inside the send call: the callbacks fire before SendGetRequest and its siblings
// return, so a caller must have its own state ready before sending. The pop-up depends on
// onRequestError; a caller that passes only onFailure is told of the refusal without it.
void WebRequester::Refuse(REST restType, std::string_view reason,
                          const ResponseCallback& onRequestError, const FailureCallback& onFailure,
                          bool outdatedApp) {
    // Shared routing comes first, as for a sent request. The reason is not empty, so it also
    // reaches HandleCommonRESTErrors; a new reason text must not contain one of the authentication
    // errors recognised there.
    OnCallFailed(restType, reason);
    // A caller that waits for the outcome (a panel behind a busy sign) hears that the call
    // ended, or it would wait for an answer that can never come.
    if (onRequestError)
        onRequestError(reason);
    if (onFailure)
        onFailure(CallFailure{0, reason, true});
    // An outdated app cannot do what the player asked for until it is updated: the player
    // sees why, as the platform button on the game front shows it.
    if (outdatedApp && onRequestError && _systemManager != nullptr)
        _systemManager->VersionCheck(true);
}

bool WebRequester::CanSend(REST restType, const ResponseCallback& onRequestError,
                           const FailureCallback& onFailure) {
    // The version is tested first, so a call that fails both checks reports only the outdated app,
    // and reports it once.
    if (!AppVersionOK()) {
        Refuse(restType, kRefusedAppVersion, onRequestError, onFailure, true);
        return false;
    }
    // Launch reads the token through _userData without a check of its own and relies on this one.
    if (_userData == nullptr) {
        Refuse(restType, kRefusedNoUserData, onRequestError, onFailure);
        return false;
    }
    return true;
}

// CanSend must have passed, and the fields or body must already be in the request.
void WebRequester::Launch(std::unique_ptr<WebRequest> request, ResponseCallback onRequestSuccesss,
                          ResponseCallback onRequestError, FailureCallback onFailure) {
    TimeManager& host = _timeManager != nullptr ? *_timeManager : TimeManager::Instance(scene());
    // Tested before the callbacks are moved into the request, so Refuse still receives them
    // intact. The unsent request is destroyed on return.
    if (!host.gameObject().activeInHierarchy()) {
        // Nothing could wait for the transfer: refuse the call as the other checks do.
        Refuse(request->restType(), kRefusedNoTimer, onRequestError, onFailure);
        return;
    }
    // Calling an empty std::function would throw, so a missing id source gives an empty id
    // instead.
    request->Start(_userData->UserToken(), _uniqueID ? _uniqueID() : std::string(), _networkHelper);
    std::weak_ptr<WebRequester*> self = _self;
    // The lock keeps the stored pointer alive, not the requester itself, so nothing reached from
    // this routing may destroy the requester.
    request->OnCallSuccess = [self](REST restType, std::string_view data) {
        if (auto alive = self.lock())
            (*alive)->OnCallSucceed(restType, data);
    };
    request->OnCallFailed = [self](REST restType, std::string_view data) {
        if (auto alive = self.lock())
            (*alive)->OnCallFailed(restType, data);
    };
    // The caller's callbacks go straight onto the request, without the check on self, which is why
    // they still fire after the requester is gone.
    request->OnSuccessfulResponse = std::move(onRequestSuccesss);
    request->OnErrorResponse = std::move(onRequestError);
    request->OnFailure = std::move(onFailure);
    // Assigned rather than moved, since later requests need the indicator too.
    request->ActivityIndicator = _activityIndicator;
    const engine::GameTime& time = host.Time();
    // Ownership passes to the routine here, so all wiring must be done before this line.
    host.AddTimer(WebRequest::WaitForRequest(std::move(request), _http, time));
}

void WebRequester::SendGetRequest(REST restType, std::string url,
                                  std::span<const WebRequestQueryParam> queryParams,
                                  ResponseCallback onRequestSuccesss,
                                  ResponseCallback onRequestError, FailureCallback onFailure) {
    PlatformDebugConsole::Print("WebRequester.SendGetRequest()");
    if (!CanSend(restType, onRequestError, onFailure))
        return;
    auto request = std::make_unique<GetWebRequest>(restType, std::move(url));
    RecordEvent("rest_", restType);
    for (const WebRequestQueryParam& param : queryParams)
        request->AddField(param.Key(), param.Value());
    Launch(std::move(request), std::move(onRequestSuccesss), std::move(onRequestError),
           std::move(onFailure));
}

void WebRequester::SendPostRequest(REST restType, std::string url, std::string bodyJson,
                                   ResponseCallback onRequestSuccesss,
                                   ResponseCallback onRequestError, FailureCallback onFailure) {
    if (!CanSend(restType, onRequestError, onFailure))
        return;
    auto request = std::make_unique<PostWebRequest>(restType, std::move(url));
    RecordEvent("rest_", restType);
    if (!bodyJson.empty())
        request->AddJsonBody(std::move(bodyJson));
    Launch(std::move(request), std::move(onRequestSuccesss), std::move(onRequestError),
           std::move(onFailure));
}

void WebRequester::SendDeleteRequest(REST restType, std::string url,
                                     ResponseCallback onRequestSuccesss,
                                     ResponseCallback onRequestError) {
    // No FailureCallback is passed, so the caller of a DELETE learns the error text but not the
    // status.
    if (!CanSend(restType, onRequestError))
        return;
    auto request = std::make_unique<DeleteWebRequest>(restType, std::move(url));
    RecordEvent("rest_", restType);
    Launch(std::move(request), std::move(onRequestSuccesss), std::move(onRequestError));
}

void WebRequester::OnCallSucceed(REST restType, std::string_view data) {
    PlatformDebugConsole::Print("WebRequester OnCallSucceed type = " +
                                std::string(RESTName(restType)) + " data " + RestLogText(data));
    if (WebRequestDataResponseHandler* h = _webReqDataHandler; h != nullptr) {
        // A kind without a case falls to default, and its body reaches only the caller. A new kind
        // whose reply changes shared state needs a case here.
        switch (restType) {
            case REST::GET_USER_DATA:
                h->OnGetUserDataSuccess(data);
                break;
            case REST::GET_PROD_INFO:
                h->OnProductInfoSuccess(data);
                break;
            case REST::ADD_KAVO_TOKENS:
                h->OnAddTokenSucess(data);
                break;
            case REST::GET_TOKEN_VALUE:
                h->OnGetCurrentTokenValue(data);
                break;
            // Both conversions share one handler, which receives the body but not the kind.
            case REST::CONVERT_TOKENS_IOTA:
            case REST::CONVERT_TOKENS_USD:
                h->OnConvertTokenSuccess(data);
                break;
            case REST::UPDATE_IOTA_ADDRESS:
                h->OnUpdateUserIOTAddressSuccess(data);
                break;
            case REST::UPDATE_DEFAULT_CURRENCY:
                h->OnUpdateUserDefaultCurrencySuccess(data);
                break;
            case REST::GET_TRANSACTIONS_LIST:
                h->OnTransactionsListSuccess(data);
                break;
            case REST::GET_SYSTEM_STATUS:
                h->OnGetSystemStatusSuccess(data);
                break;
            case REST::GET_DEVICE_INTEGRITY:
                h->OnGetDeviceIntegritySuccess(data);
                break;
            case REST::UPDATE_POLICY_VERSION:
                h->OnUpdatePolicyVersionSuccess(data);
                break;
            case REST::SPEND_KAVO_TOKENS:
                h->OnSpendTokensSuccess(data);
                break;
            case REST::GET_USER_STREAKS:
                h->OnGetUserStreakSuccess(data);
                break;
            case REST::CLAIM_STREAK_TOKENS:
                h->OnUserClaimsStreakSuccess(data);
                break;
            case REST::GET_CURRENCIES_INFO:
                h->OnGetCurrenciesInfoSuccess(data);
                break;
            case REST::GET_CROSS_PROMO_INFO:
                h->OnCrossPromoInfoSuccess(data);
                break;
            default:
                break;
        }
    }
    // Outside the handler check: an answer proves the connection even when no handler is set or
    // its body could not be read.
    if (_networkStatus != nullptr)
        _networkStatus->OnRestCallSuccess();
}

void WebRequester::OnCallFailed(REST restType, std::string_view data) {
    PlatformDebugConsole::PrintError(
        "WebRequester OnCallFailed type = " + std::string(RESTName(restType)) + " data " +
        RestLogText(data));
    RecordEvent("rest_fail_", restType);
    if (WebRequestDataResponseHandler* h = _webReqDataHandler; h != nullptr) {
        // Fewer kinds are listed than for success. ADD_KAVO_TOKENS, for example, falls to default
        // here but still gets the common error check below.
        switch (restType) {
            case REST::GET_USER_DATA:
                h->OnGetUserDataFailed(data);
                break;
            case REST::GET_PROD_INFO:
                h->OnProductInfoFail(data);
                break;
            case REST::CONVERT_TOKENS_IOTA:
            case REST::CONVERT_TOKENS_USD:
                h->OnConvertTokenFail(data);
                break;
            case REST::GET_SYSTEM_STATUS:
                h->OnGetSystemStatusFail(data);
                break;
            case REST::GET_CURRENCIES_INFO:
                h->OnGetCurrenciesInfoFailed(data);
                break;
            case REST::GET_CROSS_PROMO_INFO:
                h->OnCrossPromoInfoFail(data);
                break;
            default:
                break;
        }
        // Placed after the switch so that it covers every kind, and after the kind's own handler
        // has run. An empty body holds no error text to recognise.
        if (!data.empty())
            h->HandleCommonRESTErrors(data);
    }
    // Told of refusals too: a send without an account record arrives here with "no user data".
    if (_networkStatus != nullptr)
        _networkStatus->OnRestCallFailed(data);
}

}  // namespace kavo
