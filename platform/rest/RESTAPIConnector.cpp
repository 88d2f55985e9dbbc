/*
 * Turns each operation into one HTTP call: the operation picks a REST kind, writes its body as
 * JSON where it has one, and hands over to Get or Post, which take the URL from RESTURL and pass
 * everything to the attached requester. Listing transactions and deleting an account go to the
 * requester directly, because they need query parameters or another HTTP method. Replies are not
 * handled here; the callbacks are moved on to the requester. The only state that changes between
 * calls is the paging flag, which must be true before a page of transactions is asked for.
 */
#include "platform/rest/RESTAPIConnector.h"

#include <utility>

#include "engine/core/AsciiText.h"
#include "engine/services/JsonRecordWriter.h"
#include "platform/rest/CheatReportBody.h"
#include "platform/rest/NetworkStatus.h"
#include "platform/rest/WebRequestQueryParam.h"
#include "platform/rest/WebRequester.h"

namespace kavo {
namespace {

// A fixed set of six characters, independent of the locale and usable with negative char values,
// which std::isspace does not accept.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Moves two indexes inwards and copies what lies between: "  ab\n" stops at begin 2 and end 4 and
// gives "ab". The begin < end tests keep text that is all white space in range and give an empty
// string.
std::string Trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace

// There is no default case, so a compiler can warn when a currency is added without a text. The
// views point to string literals and stay valid after the call.
std::string_view RESTAPIConnector::CurrencyText(CurrencyType currency) {
    switch (currency) {
        case CurrencyType::CASH:
            return "usd";
        case CurrencyType::IOTA:
            return "iota";
        case CurrencyType::NONE:
            break;
    }
    return "";
}

// Informative for callers only: the operations in this class do not ask it before they send.
bool RESTAPIConnector::HasANetworkConnection() const {
    return _networkStatus == nullptr || _networkStatus->isConnected;
}

// Both callbacks run at once, inside the operation the caller is still in, so a caller must be
// ready to hear the failure before its own call returns. Status 0 marks that no reply exists.
void RESTAPIConnector::Unsent(const Callback& onError, const FailureCallback& onFailure) {
    // Nothing is sent; a caller waiting for the outcome hears that it failed unsent.
    if (onError)
        onError(kNoRequester);
    if (onFailure)
        onFailure(CallFailure{0, kNoRequester, true});
}

// The requester is tested before anything is moved; after a move the callbacks could no longer be
// used to report the failure. An empty url, which RESTURL gives when it has no base URL, is passed
// on as it is. The empty braces stand for no query parameters.
void RESTAPIConnector::Get(REST restType, std::string url, Callback onSuccess, Callback onError,
                           FailureCallback onFailure) {
    if (_webRequester == nullptr) {
        Unsent(onError, onFailure);
        return;
    }
    _webRequester->SendGetRequest(restType, std::move(url), {}, std::move(onSuccess),
                                  std::move(onError), std::move(onFailure));
}

// The URL comes from the kind alone, so a POST carries its data in the body and has no path
// parameter. The body is already written when the requester is tested.
void RESTAPIConnector::Post(REST restType, std::string bodyJson, Callback onSuccess,
                            Callback onError, FailureCallback onFailure) {
    if (_webRequester == nullptr) {
        Unsent(onError, onFailure);
        return;
    }
    _webRequester->SendPostRequest(restType, _restURL.GetURL(restType), std::move(bodyJson),
                                   std::move(onSuccess), std::move(onError), std::move(onFailure));
}

void RESTAPIConnector::GetUserData(Callback onSuccess, Callback onError,
                                   FailureCallback onFailure) {
    Get(REST::GET_USER_DATA, _restURL.GetURL(REST::GET_USER_DATA), std::move(onSuccess),
        std::move(onError), std::move(onFailure));
}

void RESTAPIConnector::UpdateUserLogin(const RequestLoginBody& loginBody, Callback onSuccess,
                                       Callback onError) {
    Post(REST::USER_LOGIN, engine::JsonRecordWriter::Write(loginBody), std::move(onSuccess),
         std::move(onError));
}

// The system manager only decides whether to send; the name put in the URL is the caller's
// argument. The early return comes before Get, so not even the missing requester is reported.
void RESTAPIConnector::GetProductInfo(std::string_view productName, Callback onSuccess,
                                      Callback onError) {
    if (_systemManager == nullptr || !_systemManager->HasAppProductName())
        return;
    Get(REST::GET_PROD_INFO, _restURL.GetURL(REST::GET_PROD_INFO, productName),
        std::move(onSuccess), std::move(onError));
}

// Held back by the same test as GetProductInfo, but with its own path, "/product/cross-promo/",
// ahead of the name.
void RESTAPIConnector::GetCrossPromoInfo(std::string_view productName, Callback onSuccess,
                                         Callback onError) {
    if (_systemManager == nullptr || !_systemManager->HasAppProductName())
        return;
    Get(REST::GET_CROSS_PROMO_INFO, _restURL.GetURL(REST::GET_CROSS_PROMO_INFO, productName),
        std::move(onSuccess), std::move(onError));
}

void RESTAPIConnector::GetSystemStatus(Callback onSuccess, Callback onError) {
    Get(REST::GET_SYSTEM_STATUS, _restURL.GetURL(REST::GET_SYSTEM_STATUS), std::move(onSuccess),
        std::move(onError));
}

void RESTAPIConnector::GetCurrentTokenValue(bool, Callback onSuccess, Callback onError) {
    Get(REST::GET_TOKEN_VALUE, _restURL.GetURL(REST::GET_TOKEN_VALUE), std::move(onSuccess),
        std::move(onError));
}

// The paging flag is tested first, so a stopped list stays silent even when no requester is
// attached. This method neither clears the flag nor moves the start index on; that is left to
// whoever handles the page. For example, limit 10 and startIndex 20 send limit=10 and offset=20.
void RESTAPIConnector::GetListOfTransactions(int32_t limit, int32_t startIndex, Callback onSuccess,
                                             Callback onError) {
    if (!CanRequestConversionAndPayoutList)
        return;
    if (_webRequester == nullptr) {
        // The empty second argument is the failure callback, which this operation does not offer.
        Unsent(onError, {});
        return;
    }
    const WebRequestQueryParam params[] = {{"limit", std::to_string(limit)},
                                           {"offset", std::to_string(startIndex)}};
    _webRequester->SendGetRequest(REST::GET_TRANSACTIONS_LIST,
                                  _restURL.GetURL(REST::GET_TRANSACTIONS_LIST), params,
                                  std::move(onSuccess), std::move(onError));
}

// The paging must be reset before the request: with the flag still false from an earlier list,
// GetListOfTransactions would return without sending.
void RESTAPIConnector::GetMostRecentListOfTransactions(Callback onSuccess, Callback onError) {
    if (_balanceDataManager != nullptr)
        _balanceDataManager->ResetNextTransactionRequestIndex();
    // The reset allows paging again; without a balance holder the connector does it itself.
    CanRequestConversionAndPayoutList = true;
    GetListOfTransactions(10, 0, std::move(onSuccess), std::move(onError));
}

void RESTAPIConnector::GetCurrenciesInfo(Callback onSuccess, Callback onError) {
    Get(REST::GET_CURRENCIES_INFO, _restURL.GetURL(REST::GET_CURRENCIES_INFO), std::move(onSuccess),
        std::move(onError));
}

void RESTAPIConnector::GetEventAmounts(Callback onSuccess, Callback onError) {
    Get(REST::GET_EVENT_AMOUNTS, _restURL.GetURL(REST::GET_EVENT_AMOUNTS), std::move(onSuccess),
        std::move(onError));
}

// The name becomes the last path segment, so "daily" asks for "/event/daily". It is added
// unchanged and must already be fit for a URL.
void RESTAPIConnector::GetEventData(std::string_view eventName, Callback onSuccess,
                                    Callback onError) {
    Get(REST::GET_EVENT_DATA, _restURL.GetURL(REST::GET_EVENT_DATA, eventName),
        std::move(onSuccess), std::move(onError));
}

void RESTAPIConnector::GetUserStreaks(Callback onSuccess, Callback onError) {
    Get(REST::GET_USER_STREAKS, _restURL.GetURL(REST::GET_USER_STREAKS), std::move(onSuccess),
        std::move(onError));
}

// The single record is wrapped in a vector so that the body is an array, the same shape
// AddKavoTokensCombo posts to the same path. The error callback is left empty; a failure is told
// through onFailure only.
void RESTAPIConnector::AddKavoTokens(const AddTokensData& addTokensData, Callback onSuccess,
                                     FailureCallback onFailure) {
    Post(REST::ADD_KAVO_TOKENS, engine::JsonRecordWriter::Write(std::vector{addTokensData}),
         std::move(onSuccess), {}, std::move(onFailure));
}

// The whole list goes out as one request, so its records share one outcome: onSuccess or onFailure
// speaks for all of them. The empty test keeps a bare "[]" from being posted.
void RESTAPIConnector::AddKavoTokensCombo(const std::vector<AddTokensData>& addTokensDataArray,
                                          Callback onSuccess, FailureCallback onFailure) {
    if (addTokensDataArray.empty())
        return;
    Post(REST::ADD_KAVO_TOKENS, engine::JsonRecordWriter::Write(addTokensDataArray),
         std::move(onSuccess), {}, std::move(onFailure));
}

// Uses the array form of the credit calls, but a failure reaches the caller as text through
// onError, without a status.
void RESTAPIConnector::SpendKavoTokens(const SpendTokensData& spendTokensData, Callback onSuccess,
                                       Callback onError) {
    Post(REST::SPEND_KAVO_TOKENS, engine::JsonRecordWriter::Write(std::vector{spendTokensData}),
         std::move(onSuccess), std::move(onError));
}

void RESTAPIConnector::ClaimUserStreaks(const ClaimStreakBody& claimStreakBody, Callback onSuccess,
                                        Callback onError) {
    Post(REST::CLAIM_STREAK_TOKENS, engine::JsonRecordWriter::Write(claimStreakBody),
         std::move(onSuccess), std::move(onError));
}

// Sends the same kind and body as the overload above; only the way a failure is reported differs.
// A call with fewer than three arguments picks the other one, since this one has no defaults.
void RESTAPIConnector::ClaimUserStreaks(const ClaimStreakBody& claimStreakBody, Callback onSuccess,
                                        FailureCallback onFailure) {
    Post(REST::CLAIM_STREAK_TOKENS, engine::JsonRecordWriter::Write(claimStreakBody),
         std::move(onSuccess), {}, std::move(onFailure));
}

void RESTAPIConnector::ConvertTokensToIOTA(const CreditConvertBody& body, Callback onSuccess,
                                           Callback onError) {
    Post(REST::CONVERT_TOKENS_IOTA, engine::JsonRecordWriter::Write(body), std::move(onSuccess),
         std::move(onError));
}

// Posts to the same URL as ConvertTokensToIOTA, "/credit/convert". The body goes out as the caller
// filled it; nothing here sets its contents to match the kind.
void RESTAPIConnector::ConvertTokensToUSD(const CreditConvertBody& body, Callback onSuccess,
                                          Callback onError) {
    Post(REST::CONVERT_TOKENS_USD, engine::JsonRecordWriter::Write(body), std::move(onSuccess),
         std::move(onError));
}

// Works on a new record because the caller's is const. An address of white space alone is sent as
// an empty text.
void RESTAPIConnector::UpdateUserIOTAAddress(const UpdateUserIOTAAddressBody& body,
                                             Callback onSuccess, Callback onError) {
    UpdateUserIOTAAddressBody trimmed{Trim(body.iota_address)};
    Post(REST::UPDATE_IOTA_ADDRESS, engine::JsonRecordWriter::Write(trimmed), std::move(onSuccess),
         std::move(onError));
}

// This and the address, currency and policy updates all post to "/user/me", the path GetUserData
// reads, so the requests differ in their bodies and not in their URLs.
void RESTAPIConnector::UpdateUserCashEmail(const UpdateUserCashEmailBody& body, Callback onSuccess,
                                           Callback onError) {
    Post(REST::UPDATE_CASH_EMAIL, engine::JsonRecordWriter::Write(body), std::move(onSuccess),
         std::move(onError));
}

void RESTAPIConnector::UpdateUserDefaultCurrency(const UpdateUserDefaultCurrencyBody& body,
                                                 Callback onSuccess, Callback onError) {
    Post(REST::UPDATE_DEFAULT_CURRENCY, engine::JsonRecordWriter::Write(body), std::move(onSuccess),
         std::move(onError));
}

void RESTAPIConnector::UpdateAcceptedPolicyVersion(const UpdateAcceptPolicyVersionBody& body,
                                                   Callback onSuccess, Callback onError) {
    Post(REST::UPDATE_POLICY_VERSION, engine::JsonRecordWriter::Write(body), std::move(onSuccess),
         std::move(onError));
}

void RESTAPIConnector::RequestPayout(const RequestCashPayoutBody& body, Callback onSuccess,
                                     Callback onError) {
    Post(REST::CASH_PAYOUT, engine::JsonRecordWriter::Write(body), std::move(onSuccess),
         std::move(onError));
}

// The type of the body selects the overload and with it the kind; both payouts go to "/payout".
void RESTAPIConnector::RequestPayout(const RequestIOTAPayoutBody& body, Callback onSuccess,
                                     Callback onError) {
    Post(REST::IOTA_PAYOUT, engine::JsonRecordWriter::Write(body), std::move(onSuccess),
         std::move(onError));
}

// The record is copied whole and only refCode replaced, so any other field keeps the caller's
// value.
void RESTAPIConnector::SendInFriendsReferralCode(const SendFriendReferralBody& body,
                                                 Callback onSuccess, Callback onError) {
    SendFriendReferralBody lower = body;
    lower.refCode = engine::ToLowerAscii(body.refCode);
    Post(REST::SEND_FRIENDS_REFERRAL, engine::JsonRecordWriter::Write(lower), std::move(onSuccess),
         std::move(onError));
}

// Goes to the requester directly, as Get and Post cannot send a DELETE, and therefore repeats
// their test for a missing one. Encoding keeps the typed text one path segment: a "/" in it would
// otherwise start another segment and a "?" would start a query.
void RESTAPIConnector::DeleteAccountRequest(std::string_view userInput, Callback onSuccess,
                                            Callback onError) {
    if (_webRequester == nullptr) {
        Unsent(onError, {});
        return;
    }
    _webRequester->SendDeleteRequest(
        REST::DELETE_ACCT, _restURL.GetURL(REST::DELETE_ACCT, engine::PercentEncode(userInput)),
        std::move(onSuccess), std::move(onError));
}

// The reason is copied into the body record and written out before this returns, so the caller's
// view need not outlive the call.
void RESTAPIConnector::RecordCheater(std::string_view reason, Callback onSuccess,
                                     Callback onError) {
    Post(REST::RECORD_CHEATER,
         engine::JsonRecordWriter::Write(CheatReportBody{std::string(reason)}),
         std::move(onSuccess), std::move(onError));
}

void RESTAPIConnector::GetUserNonce(Callback onSuccess, Callback onError) {
    Get(REST::GET_USER_NONCE, _restURL.GetURL(REST::GET_USER_NONCE), std::move(onSuccess),
        std::move(onError));
}

// The connector keeps no nonce between calls, so GetUserNonce and this request are independent
// here; any order between them is up to the caller.
void RESTAPIConnector::GetDeviceIntegrity(Callback onSuccess, Callback onError) {
    Get(REST::GET_DEVICE_INTEGRITY, _restURL.GetURL(REST::GET_DEVICE_INTEGRITY),
        std::move(onSuccess), std::move(onError));
}

}  // namespace kavo
