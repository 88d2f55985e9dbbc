#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "platform/account/CurrencyType.h"
#include "platform/rest/AddTokensData.h"
#include "platform/rest/ClaimStreakBody.h"
#include "platform/rest/CreditConvertBody.h"
#include "platform/rest/IBalanceDataManager.h"
#include "platform/rest/ISystemManager.h"
#include "platform/rest/RESTURL.h"
#include "platform/rest/RequestCashPayoutBody.h"
#include "platform/rest/RequestIOTAPayoutBody.h"
#include "platform/rest/RequestLoginBody.h"
#include "platform/rest/SendFriendReferralBody.h"
#include "platform/rest/SpendTokensData.h"
#include "platform/rest/UpdateAcceptPolicyVersionBody.h"
#include "platform/rest/UpdateUserCashEmailBody.h"
#include "platform/rest/UpdateUserDefaultCurrencyBody.h"
#include "platform/rest/UpdateUserIOTAAddressBody.h"
#include "platform/rest/WebRequest.h"

namespace kavo {

class NetworkStatus;
class WebRequester;

// The catalogue of back-end calls: one operation per call, with its kind, path and body.
// Every other part of the platform issues its calls here.
//
// Each operation takes the caller's two callbacks (either may be empty): onSuccessfulResponse
// with the body after a 200, onErrorResponse with the body after any other outcome of a sent
// call; the shared response handling has run before either. The credit calls take, instead of
// the error body, the failure with its status (0 when no reply came or the call was refused
// before sending), so that a credit without an answer can be told from a refusal; they hear
// of every failure. A call that cannot be sent (no requester attached, or refused by the
// requester's checks) still ends for its caller: the error callback gets the reason, once.
// Only the skips named at their operations (no product name, paging stopped, no credit
// records) send nothing and call nothing.
// Request bodies are JSON records written by the one record writer (fields in order, no white
// space, empty texts as "").
//
// The collaborators are not owned; they must outlive the connector or be unset first.
// Main thread only.
class RESTAPIConnector : public engine::Component {
  public:
    using Callback = WebRequest::ResponseCallback;
    using FailureCallback = WebRequest::FailureCallback;

    explicit RESTAPIConnector(RESTURL restURL = RESTURL()) : _restURL(std::move(restURL)) {}

    void SetWebRequester(WebRequester* webRequester) { _webRequester = webRequester; }
    void SetNetworkStatus(NetworkStatus* networkStatus) { _networkStatus = networkStatus; }
    void SetSystemManager(ISystemManager* systemManager) { _systemManager = systemManager; }
    void SetBalanceDataManager(IBalanceDataManager* balance) { _balanceDataManager = balance; }

    // Whether further transaction pages may be asked for; cleared by a short page and set
    // again when the paging is reset.
    bool CanRequestConversionAndPayoutList = true;

    // True when no connectivity status is attached or it reports a connection.
    bool HasANetworkConnection() const;
    const RESTURL& GetRESTURL() const { return _restURL; }

    // `onFailure` also hears a failure, after `onErrorResponse`, with the reply's status.
    void GetUserData(Callback onSuccessfulResponse = {}, Callback onErrorResponse = {},
                     FailureCallback onFailure = {});
    void UpdateUserLogin(const RequestLoginBody& loginBody, Callback onSuccessfulResponse = {},
                         Callback onErrorResponse = {});
    // Sent only when a system manager is attached and knows the product name.
    void GetProductInfo(std::string_view productName, Callback onSuccessfulResponse = {},
                        Callback onErrorResponse = {});
    // Sent only when a system manager is attached and knows the product name.
    void GetCrossPromoInfo(std::string_view productName, Callback onSuccessfulResponse = {},
                           Callback onErrorResponse = {});
    void GetSystemStatus(Callback onSuccessfulResponse = {}, Callback onErrorResponse = {});
    // Sent on every call; `force` changes nothing.
    void GetCurrentTokenValue(bool force, Callback onSuccessfulResponse = {},
                              Callback onErrorResponse = {});
    // The page of `limit` records from `startIndex` (query limit, then offset); skipped
    // while CanRequestConversionAndPayoutList is false.
    void GetListOfTransactions(int32_t limit, int32_t startIndex,
                               Callback onSuccessfulResponse = {}, Callback onErrorResponse = {});
    // Resets the paging, then asks for the newest 10.
    void GetMostRecentListOfTransactions(Callback onSuccessfulResponse = {},
                                         Callback onErrorResponse = {});
    void GetCurrenciesInfo(Callback onSuccessfulResponse = {}, Callback onErrorResponse = {});
    void GetEventAmounts(Callback onSuccessfulResponse = {}, Callback onErrorResponse = {});
    void GetEventData(std::string_view eventName, Callback onSuccessfulResponse = {},
                      Callback onErrorResponse = {});
    void GetUserStreaks(Callback onSuccessfulResponse = {}, Callback onErrorResponse = {});
    // A JSON array holding the one record.
    void AddKavoTokens(const AddTokensData& addTokensData, Callback onSuccessfulResponse = {},
                       FailureCallback onFailure = {});
    // A JSON array of all records in order; an empty list sends nothing.
    void AddKavoTokensCombo(const std::vector<AddTokensData>& addTokensDataArray,
                            Callback onSuccessfulResponse = {}, FailureCallback onFailure = {});
    // A JSON array holding the one record.
    void SpendKavoTokens(const SpendTokensData& spendTokensData, Callback onSuccessfulResponse = {},
                         Callback onErrorResponse = {});
    void ClaimUserStreaks(const ClaimStreakBody& claimStreakBody,
                          Callback onSuccessfulResponse = {}, Callback onErrorResponse = {});
    // The same claim, telling a failure's caller whether the back end answered it.
    void ClaimUserStreaks(const ClaimStreakBody& claimStreakBody, Callback onSuccessfulResponse,
                          FailureCallback onFailure);
    void ConvertTokensToIOTA(const CreditConvertBody& body, Callback onSuccessfulResponse = {},
                             Callback onErrorResponse = {});
    void ConvertTokensToUSD(const CreditConvertBody& body, Callback onSuccessfulResponse = {},
                            Callback onErrorResponse = {});
    // The address is sent with surrounding white space removed.
    void UpdateUserIOTAAddress(const UpdateUserIOTAAddressBody& body,
                               Callback onSuccessfulResponse = {}, Callback onErrorResponse = {});
    void UpdateUserCashEmail(const UpdateUserCashEmailBody& body,
                             Callback onSuccessfulResponse = {}, Callback onErrorResponse = {});
    void UpdateUserDefaultCurrency(const UpdateUserDefaultCurrencyBody& body,
                                   Callback onSuccessfulResponse = {},
                                   Callback onErrorResponse = {});
    void UpdateAcceptedPolicyVersion(const UpdateAcceptPolicyVersionBody& body,
                                     Callback onSuccessfulResponse = {},
                                     Callback onErrorResponse = {});
    void RequestPayout(const RequestCashPayoutBody& body, Callback onSuccessfulResponse = {},
                       Callback onErrorResponse = {});
    void RequestPayout(const RequestIOTAPayoutBody& body, Callback onSuccessfulResponse = {},
                       Callback onErrorResponse = {});
    // The code is sent in lower case.
    void SendInFriendsReferralCode(const SendFriendReferralBody& body,
                                   Callback onSuccessfulResponse = {},
                                   Callback onErrorResponse = {});
    // The confirmation code the user typed, percent-encoded as the last path segment.
    void DeleteAccountRequest(std::string_view userInput, Callback onSuccessfulResponse = {},
                              Callback onErrorResponse = {});
    void RecordCheater(std::string_view reason, Callback onSuccessfulResponse = {},
                       Callback onErrorResponse = {});
    void GetUserNonce(Callback onSuccessfulResponse = {}, Callback onErrorResponse = {});
    void GetDeviceIntegrity(Callback onSuccessfulResponse = {}, Callback onErrorResponse = {});

    // "usd" for CASH, "iota" for IOTA, "" otherwise: the currency as requests carry it.
    static std::string_view CurrencyText(CurrencyType currency);

    // The reason a caller hears when no requester is attached.
    static constexpr std::string_view kNoRequester = "no requester to send the request";

  private:
    // Ends a call that cannot go out for lack of a requester.
    static void Unsent(const Callback& onError, const FailureCallback& onFailure);
    void Get(REST restType, std::string url, Callback onSuccess, Callback onError,
             FailureCallback onFailure = {});
    void Post(REST restType, std::string bodyJson, Callback onSuccess, Callback onError,
              FailureCallback onFailure = {});

    RESTURL _restURL;
    WebRequester* _webRequester = nullptr;
    NetworkStatus* _networkStatus = nullptr;
    ISystemManager* _systemManager = nullptr;
    IBalanceDataManager* _balanceDataManager = nullptr;
};

}  // namespace kavo
