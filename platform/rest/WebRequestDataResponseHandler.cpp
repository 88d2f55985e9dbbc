/*
 * Turns the reply bodies of back-end calls into changes of the account record, the balance state,
 * the system manager and the streak inventory. Handlers that read JSON here parse into a local
 * record first and touch shared state only when that worked, so a malformed reply leaves the
 * earlier data in place. After the account record changes, the panels are refreshed, so they draw
 * from the new values. HandleCommonRESTErrors deals with the authentication and account errors
 * that may stand in a reply, by signing in again or logging the user out.
 */
#include "platform/rest/WebRequestDataResponseHandler.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AsciiText.h"
#include "engine/services/JsonRecordReader.h"
#include "platform/core/DataHelper.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/rest/ConversionsAndPayoutsTransactionsData.h"
#include "platform/rest/JsonArrayElements.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/RestLogText.h"
#include "platform/rest/UserStreakData.h"

namespace kavo {
namespace {

// "Error = <message>, <where>": the shared form of every parse failure line.
void LogParseError(std::string_view message, std::string_view where) {
    PlatformDebugConsole::PrintError("Error = " + std::string(message) + ", " + std::string(where));
}

// ASCII lower case: the error codes searched for are ASCII, and no other character may turn
// into one of their letters.
bool Contains(std::string_view text, std::string_view part) {
    // Compares byte for byte, case included, so a caller that wants any case must lower the text
    // first, as HandleCommonRESTErrors does.
    return text.find(part) != std::string_view::npos;
}

// A pending IOTA payout shows in the list for this long after it was created.
constexpr std::chrono::seconds kPendingPayoutWindow{10};

}  // namespace

const engine::IClock& WebRequestDataResponseHandler::Clock() const {
    // A function-local static, so the returned reference stays valid after the call. A clock that
    // was set takes precedence, and must outlive its use here.
    static const engine::SystemClock systemClock;
    return _clock != nullptr ? *_clock : systemClock;
}

void WebRequestDataResponseHandler::UpdateCurrentUI() {
    _panelManager.Call(&IPanelManager::UpdateUIWithNewNumbers);
}

// A body that does not parse is handed to the failure handler, so the event manager is told of
// either success or failure, not both. The record is stored before the refresh and the event, so
// both run with the new data in place.
void WebRequestDataResponseHandler::OnGetUserDataSuccess(std::string_view responseData) {
    UserData userData;
    if (engine::Status s = engine::JsonRecordReader::Read(responseData, userData); !s) {
        LogParseError(s.Error(), "WebRequestDataResponseHandler.OnGetUserDataSuccess");
        OnGetUserDataFailed(responseData);
        return;
    }
    _userData.Call([&](UserAccountData& user) { user.SetUserData(userData); });
    UpdateCurrentUI();
    _platformEventResponseManager.Call(&IPlatformEventResponseManager::OnGetUserDataSuccess);
}

void WebRequestDataResponseHandler::OnGetUserDataFailed(std::string_view) {
    _platformEventResponseManager.Call(&IPlatformEventResponseManager::OnGetUserDataFailure);
}

// This handler and those down to OnCrossPromoInfoFail hand the raw body to the system manager
// unparsed; reading it and coping with bad text is left to that side.
void WebRequestDataResponseHandler::OnProductInfoSuccess(std::string_view responseData) {
    _systemManager.Call(&ISystemManager::OnProductInfoSuccess, responseData);
}

void WebRequestDataResponseHandler::OnProductInfoFail(std::string_view responseData) {
    _systemManager.Call(&ISystemManager::OnProductInfoFail, responseData);
}

void WebRequestDataResponseHandler::OnGetSystemStatusSuccess(std::string_view responseData) {
    _systemManager.Call(&ISystemManager::OnGetSystemStatusSuccess, responseData);
}

void WebRequestDataResponseHandler::OnGetSystemStatusFail(std::string_view responseData) {
    _systemManager.Call(&ISystemManager::OnGetSystemStatusFail, responseData);
}

void WebRequestDataResponseHandler::OnCrossPromoInfoSuccess(std::string_view responseData) {
    _systemManager.Call(&ISystemManager::OnCrossPromoInfoSuccess, responseData);
}

void WebRequestDataResponseHandler::OnCrossPromoInfoFail(std::string_view responseData) {
    _systemManager.Call(&ISystemManager::OnCrossPromoInfoFail, responseData);
}

void WebRequestDataResponseHandler::OnGetCurrenciesInfoSuccess(std::string_view responseData) {
    PlatformDebugConsole::Print("OnGetCurrenciesInfoSuccess responseData = " +
                                RestLogText(responseData));
    // An empty body brings no currencies, so the ones already held are kept.
    if (!responseData.empty())
        _balanceDataManager.Call(&IBalanceDataManager::UpdateCurrencies, responseData);
}

void WebRequestDataResponseHandler::OnGetCurrenciesInfoFailed(std::string_view responseData) {
    PlatformDebugConsole::PrintError("OnGetCurrenciesInfoFailed responseData = " +
                                     RestLogText(responseData));
}

void WebRequestDataResponseHandler::OnGetCurrentTokenValue(std::string_view responseData) {
    TokenValueData tokenValueData;
    // There is no separate check for an empty body here, unlike the currencies: it goes to the
    // reader like any other text. If reading fails, the token value held so far stays.
    if (engine::Status s = engine::JsonRecordReader::Read(responseData, tokenValueData); !s) {
        LogParseError(s.Error(), "WebRequestDataResponseHandler.OnGetCurrentTokenValue");
        return;
    }
    _balanceDataManager.Call(&IBalanceDataManager::UpdateCurrentTokenValue, tokenValueData);
}

// The reply's content is not used. A conversion adds an entry to the transaction list, so the
// paging index is reset and the list is asked for again from the newest.
void WebRequestDataResponseHandler::OnConvertTokenSuccess(std::string_view) {
    _balanceDataManager.Call(&IBalanceDataManager::ResetNextTransactionRequestIndex);
}

void WebRequestDataResponseHandler::OnConvertTokenFail(std::string_view responseData) {
    // Anywhere in the body, the error message included.
    if (Contains(responseData, "expired_kavo_credit_or_iota_token"))
        _balanceDataManager.Call(&IBalanceDataManager::NeedNewConversionRates, true);
}

// Shared by the address, currency and policy-version replies; where names the calling handler in
// the log line. An empty body is accepted silently and changes nothing.
void WebRequestDataResponseHandler::ApplyUpdateUserResponse(std::string_view responseData,
                                                            std::string_view where) {
    if (responseData.empty())
        return;
    UpdateUserResponseData updateUserData;
    if (engine::Status s = engine::JsonRecordReader::Read(responseData, updateUserData); !s) {
        LogParseError(s.Error(), where);
        return;
    }
    _userData.Call([&](UserAccountData& user) { user.SetUserData(updateUserData); });
    UpdateCurrentUI();
}

void WebRequestDataResponseHandler::OnUpdateUserIOTAddressSuccess(std::string_view responseData) {
    ApplyUpdateUserResponse(responseData,
                            "WebRequestDataResponseHandler.OnUpdateUserIOTAddressSuccess");
}

void WebRequestDataResponseHandler::OnUpdateUserDefaultCurrencySuccess(
    std::string_view responseData) {
    ApplyUpdateUserResponse(responseData,
                            "WebRequestDataResponseHandler.OnUpdateUserDefaultCurrencySuccess");
}

void WebRequestDataResponseHandler::OnUpdatePolicyVersionSuccess(std::string_view responseData) {
    ApplyUpdateUserResponse(responseData,
                            "WebRequestDataResponseHandler.OnUpdatePolicyVersionSuccess");
}

// Shared by the add, spend and streak-claim replies. The positive credit result goes out last,
// once the new token data has been read and passed to the account record, so whoever reacts to it
// finds the updated numbers.
void WebRequestDataResponseHandler::ApplyTokenResponse(std::string_view responseData,
                                                       std::string_view where) {
    UserTokenData userTokenAddData;
    if (engine::Status s = engine::JsonRecordReader::Read(responseData, userTokenAddData); !s) {
        LogParseError(s.Error(), where);
        return;
    }
    _userData.Call([&](UserAccountData& user) { user.SetUserData(userTokenAddData); });
    UpdateCurrentUI();
    _cheatDetector.Call(&ICheatDetector::OnCreditResult, true);
}

void WebRequestDataResponseHandler::OnAddTokenSucess(std::string_view responseData) {
    // An answer without a body confirms no credit, so the cheat detector is told the result was
    // negative and the account record stays as it was.
    if (responseData.empty()) {
        _cheatDetector.Call(&ICheatDetector::OnCreditResult, false);
        return;
    }
    ApplyTokenResponse(responseData, "WebRequestDataResponseHandler.OnAddTokenSucess");
}

void WebRequestDataResponseHandler::OnSpendTokensSuccess(std::string_view responseData) {
    if (responseData.empty()) {
        _cheatDetector.Call(&ICheatDetector::OnCreditResult, false);
        return;
    }
    ApplyTokenResponse(responseData, "WebRequestDataResponseHandler.OnSpendTokensSuccess");
}

void WebRequestDataResponseHandler::OnUserClaimsStreakSuccess(std::string_view responseData) {
    PlatformDebugConsole::Print("OnUserClaimsStreakSuccess: responseData " +
                                RestLogText(responseData));
    if (responseData.empty())
        return;
    ApplyTokenResponse(responseData, "WebRequestDataResponseHandler.OnUserClaimsStreakSuccess");
}

void WebRequestDataResponseHandler::OnGetDeviceIntegritySuccess(std::string_view responseData) {
    // The attestation's own checks live with the device-integrity measures; the reply is
    // only noted here.
    PlatformDebugConsole::Print("OnGetDeviceIntegritySuccess responseData = " +
                                RestLogText(responseData));
}

// Adds one page of conversions and payouts to the balance state. The panels are refreshed at the
// end on each path, also after an empty or unreadable body.
void WebRequestDataResponseHandler::OnTransactionsListSuccess(std::string_view responseData) {
    if (!responseData.empty()) {
        ConversionsAndPayoutsTransactionsData page;
        if (engine::Status s = engine::JsonRecordReader::Read(responseData, page); !s) {
            LogParseError(s.Error(), "WebRequestDataResponseHandler.OnTransactionsListSuccess");
        } else {
            // A page short of 10 is the last one: no further page is asked for until the
            // paging is reset. (The count field is not used.)
            if (page.records.size() <= 9)
                _restAPI.Call(
                    [](RESTAPIConnector& rest) { rest.CanRequestConversionAndPayoutList = false; });
            // The time is taken once for the page, so all its records are measured against the
            // same instant.
            const engine::IClock& clock = Clock();
            // In the record's own millisecond range, which reaches past the system clock's.
            const engine::DateTime now = engine::DateTime::FromUtcTime(clock.UtcNow());
            bool pendingIOTAPayout = false;
            for (const ConversionsAndPayoutsData& record : page.records) {
                TransactionData t;
                t.cashAmnt = record.cash_amount;
                t.cashEmail = record.cash_email;
                t.iotaAmnt = record.iota_amount;
                t.iotaAddress = record.iota_address;
                t.currencyType = record.currency_type;
                t.cashOpeningBalance = record.cash_opening_balance;
                t.iotaOpeningBalance = record.iota_opening_balance;
                t.iotaMessageID = record.iota_message_id;
                t.iotaMessageUrl = record.message_url;
                t.transactionType = record.type;
                t.payoutStatus = record.status;
                t.payoutID = record.payout_id;
                t.creditConversionID = record.credit_conversion_id;
                t.credits = record.credits;
                t.creditConversionRate = record.credit_conversion_rate;
                t.creditsCashValue = record.cash_value;
                t.creditsIOTAValue = record.iota_value;
                t.conversionType = record.conversion_type;
                // A record whose date did not read is still added below, but without times, and it
                // cannot count as a pending payout.
                const bool createdReads = !record.created.IsEmpty();
                if (createdReads) {
                    // The offset is asked for the moment of creation, not for now, so daylight
                    // saving is applied as it was then. A record created at 10:00 UTC in July, in
                    // a zone two hours ahead in summer, shows 12:00 even when viewed in winter.
                    const auto offset = clock.LocalOffset(record.created.ToUtcTime());
                    t.transactionUTCTime = record.created;
                    // The shift is added to the UTC value itself, so transactionTime holds
                    // wall-clock time in a type that otherwise means an instant. Use it for
                    // display, and transactionUTCTime to compare or measure.
                    t.transactionTime = engine::DateTime(
                        record.created.Utc() +
                        std::chrono::duration_cast<std::chrono::milliseconds>(offset));
                    // Without a culture there is no format to use: the times are set, but the
                    // display text stays empty.
                    if (_culture != nullptr) {
                        t.transactionTimeStr =
                            DataHelper::GetTransactionTimeString(t.transactionTime, *_culture);
                    }
                    PlatformDebugConsole::Print(t.transactionTimeStr);
                }
                // An address without a message id marks an IOTA payout not yet confirmed. The
                // window is strict: created at 12:00:00, it counts as pending at 12:00:09 but no
                // longer at 12:00:10. An older one is not waited for, so it cannot cause the list
                // to be asked for again and again.
                if (!record.iota_address.empty() && record.iota_message_id.empty() &&
                    createdReads && now.Utc() < record.created.Utc() + kPendingPayoutWindow) {
                    pendingIOTAPayout = true;
                }
                // Records are passed on one by one in the order of the page. The paging reset
                // comes only after the loop, so it happens at most once per page and not between
                // two records.
                _balanceDataManager.Call(&IBalanceDataManager::AddTransactionData, t);
            }
            // A payout still in progress: ask for the list again from the newest.
            if (pendingIOTAPayout)
                _balanceDataManager.Call(&IBalanceDataManager::ResetNextTransactionRequestIndex);
        }
    }
    UpdateCurrentUI();
}

void WebRequestDataResponseHandler::OnGetUserStreakSuccess(std::string_view responseData) {
    PlatformDebugConsole::Print("OnGetUserStreakSuccess: responseData " +
                                RestLogText(responseData));
    // Nothing reads the streaks without an inventory to hold them.
    if (!_streaksInventory || responseData.empty())
        return;

    constexpr std::string_view where = "WebRequestDataResponseHandler.OnGetUserStreakSuccess";
    // The array is split into element texts first and each is read on its own, so a bad element
    // costs only itself: of three elements with the second malformed, two items result.
    auto elements = JsonArrayElements::Split(responseData);
    if (!elements) {
        LogParseError(elements.Error(), where);
        return;
    }
    std::vector<IStreaksInventory::Item> items;
    items.reserve(elements.Value().size());
    for (const std::string& element : elements.Value()) {
        UserStreakData streak;
        if (engine::Status s = engine::JsonRecordReader::Read(element, streak); !s) {
            LogParseError(s.Error(), where);
            continue;
        }
        IStreaksInventory::Item item;
        // The strings and the reward list can be moved out because streak is a fresh local in each
        // round.
        item.Name = std::move(streak.product_name);
        item.IconUrl = std::move(streak.icon_url);
        item.Length = streak.streak_length;
        item.NextRewardAvailable = streak.next_reward_available;
        item.HasPendingReward = streak.user_has_pending_reward;
        item.PendingRewardAmount = streak.user_pending_reward_amount;
        item.NextRewards = std::move(streak.next_available_streak_rewards);
        items.push_back(std::move(item));
    }
    // An empty array, or one in which no element could be read, leaves the inventory as it was.
    if (items.empty())
        return;
    _streaksInventory.Call([&](IStreaksInventory& inventory) {
        // Initialize comes before the items on each such reply, not just the first, so an
        // inventory must accept being initialized repeatedly.
        inventory.Initialize(*this);
        inventory.UpdateInventory(items);
    });
}

void WebRequestDataResponseHandler::HandleCommonRESTErrors(std::string_view responseData) {
    // Lowered once for all the searches, so the texts searched for below must be written in lower
    // case; a capital letter in one of them would never match.
    const std::string body = engine::ToLowerAscii(responseData);
    // Both answers are about the user: without an account record there is none.
    _userData.Call([&](const UserAccountData& user) {
        // Token problems are checked first and end the handling: a body that names both an expired
        // token and an invalid device leads to a new sign-in, not a logout.
        if (Contains(body, "auth/argument-error") || Contains(body, "firebase id") ||
            Contains(body, "auth/id-token-expired")) {
            _firebaseManager.Call(&IFirebaseManager::ReAuthenticateUser, user.UserAccountEmail(),
                                  user.RefreshToken());
            return;
        }
        // The logout also requires that the user is in the system and the account is valid;
        // otherwise the error is ignored here.
        if ((Contains(body, "auth/invalid-device-id") || Contains(body, "auth/invalid-account")) &&
            user.UserIsInSystem() && user.AccountIsValid())
            _platformManager.Call(&IKAVOPlatformManager::LogoutUser);
    });
}

}  // namespace kavo
