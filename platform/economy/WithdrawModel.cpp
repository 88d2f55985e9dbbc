/*
 * Takes a withdrawal from the button press to its receipt, for IOTA and for cash. A press checks
 * input and balance first; an IOTA address that differs from the account's is confirmed and stored
 * at the back end before the payout is requested. _inFlight covers both the address update and the
 * payout request, and presses are ignored while it is set. A success or an unverified-account
 * refusal only sets a flag, which ProgressBarComplete turns into a receipt or pop-up; other
 * refusals pop up at once. The receipt is built from the values recorded when asking, not from the
 * reply.
 */
#include "platform/economy/WithdrawModel.h"

#include <charconv>

#include "engine/core/AsciiText.h"
#include "engine/services/JsonRecordReader.h"
#include "platform/account/PayoutResponseData.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/DataHelper.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/rest/PayoutRequestFailed.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/RequestCashPayoutBody.h"
#include "platform/rest/RequestIOTAPayoutBody.h"
#include "platform/rest/UpdateUserIOTAAddressBody.h"

namespace kavo {
namespace {

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blank text has no first character to keep; returning here keeps npos out of the length
    // arithmetic below.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

// _self holds this object's address in a shared cell, and the callbacks keep weak pointers to that
// cell. Once the model and its _self are gone, lock() gives null and a late reply does nothing.
// The model must stay where it was built, and a locked cell does not prolong the model's life.
WithdrawModel::WithdrawModel(Links links)
    : _links(std::move(links)), _self(std::make_shared<WithdrawModel*>(this)) {}

WithdrawModel::~WithdrawModel() = default;

std::string WithdrawModel::Number(int64_t value) const {
    return _links.culture != nullptr ? _links.culture->FormatN0(value) : std::to_string(value);
}

// Without a REST connector this answers true, so a missing connector is not reported as being
// offline.
bool WithdrawModel::HasNetwork() const {
    return _links.restAPI == nullptr || _links.restAPI->HasANetworkConnection();
}

void WithdrawModel::PopUp(const MoneyPopUp& popUp, std::function<void()> onButton) {
    if (_links.showPopUp)
        _links.showPopUp(popUp, std::move(onButton));
}

// Starts from the default each time, so a minimum read earlier does not linger; -1 from the
// balance manager means it has no value for the currency.
void WithdrawModel::UpdateMinWithdraw() {
    _minAmount = kDefaultMinIOTA;
    if (_links.balance != nullptr) {
        const int64_t fromBackEnd = _links.balance->GetMinWithdrawForCurrency("iota");
        if (fromBackEnd != -1)
            _minAmount = fromBackEnd;
    }
}

void WithdrawModel::ShowIOTA() {
    UpdateMinWithdraw();
    if (_links.restAPI == nullptr)
        return;
    std::weak_ptr<WithdrawModel*> weak = _self;
    auto update = [weak](std::string_view) {
        if (auto self = weak.lock())
            (*self)->UpdateMinWithdraw();
    };
    // The same callback serves success and failure: it ignores the reply text and reads the
    // minimum from the balance manager again.
    _links.restAPI->GetCurrenciesInfo(update, update);
}

std::optional<int64_t> WithdrawModel::ParseAmount(std::string_view amountText) {
    const std::string cleaned = DataHelper::GetIOTAAmountString(amountText);
    int64_t value = 0;
    const char* end = cleaned.data() + cleaned.size();
    // The whole cleaned text has to be a number: "12x" stops at the x, so at differs from end, and
    // a value too large for int64_t sets error. Both give nullopt.
    auto [at, error] = std::from_chars(cleaned.data(), end, value);
    if (cleaned.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

std::string WithdrawModel::AddressInFourLines(std::string_view address) {
    const size_t length = address.size();
    // Ends of the four pieces, each quarter rounded up. Length 10 gives 3, 5, 8, 10, so the lines
    // hold 3, 2, 3 and 2 characters. Length 2 gives 1, 1, 2, 2; the empty pieces are skipped below
    // and two lines remain.
    const size_t cuts[] = {(length + 3) / 4, (length + 1) / 2, (3 * length + 3) / 4, length};
    std::string out(address.substr(0, cuts[0]));
    for (size_t i = 1; i < 4; ++i) {
        if (cuts[i] > cuts[i - 1])
            out += "\n" + std::string(address.substr(cuts[i - 1], cuts[i] - cuts[i - 1]));
    }
    return out;
}

WithdrawModel::PressResult WithdrawModel::PressWithdrawIOTA(std::string_view amountText,
                                                            std::string_view addressText) {
    if (_inFlight)
        return PressResult::Ignored;
    const std::string address = Trim(addressText);
    if (Trim(amountText).empty()) {
        PopUp(MoneyPopUp::Of(POPUP_TYPE::WITHDRAWAL_AMOUNT_MISSING));
        return PressResult::PopUp;
    }
    if (address.empty()) {
        PopUp(MoneyPopUp::Of(POPUP_TYPE::WITHDRAWAL_INFO_MISSING));
        return PressResult::PopUp;
    }
    if (!DataHelper::ValidIOTAAddress(address)) {
        PopUp(MoneyPopUp::Of(POPUP_TYPE::IOTA_WITHDRAWAL_INCORRECT_ADDRESS));
        return PressResult::PopUp;
    }
    // An amount that is not a whole number is refused here rather than sent as 0.
    const std::optional<int64_t> amount = ParseAmount(amountText);
    if (!amount) {
        PopUp(MoneyPopUp::Of(POPUP_TYPE::WITHDRAWAL_AMOUNT_MISSING));
        return PressResult::PopUp;
    }
    const int64_t balance = _links.userData != nullptr ? _links.userData->IOTABalance() : 0;
    // The balance is tested before the minimum: with a balance of 50 and a minimum of 100, asking
    // for 60 reports too little balance and asking for 40 reports the minimum. Without an account
    // record the balance counts as 0.
    if (balance < *amount) {
        PopUp({POPUP_TYPE::IOTA_WITHDRAWAL_NOT_AVAILABLE,
               "iota_withdrawal_not_available",
               {},
               {Number(*amount)},
               "ok_btn"});
        return PressResult::PopUp;
    }
    if (*amount < _minAmount) {
        PopUp({POPUP_TYPE::IOTA_WITHDRAWAL_LESS_MINIMUM,
               "iota_withdrawal_less_minimum",
               {},
               {Number(_minAmount)},
               "ok_btn"});
        return PressResult::PopUp;
    }
    // Kept in members because the confirm callback takes no arguments: StoreAddressThenPay reads
    // both later, and RequestPayout takes the receipt's address from here.
    _pendingAddress = address;
    _pendingAmount = *amount;
    if (_links.userData != nullptr && address != _links.userData->IOTAAddress()) {
        // The term differs for a first address and for one that replaces an address already on the
        // account.
        const std::string term = _links.userData->IOTAAddress().empty() ? "confirm_iota_address"
                                                                        : "iota_changed_warning";
        std::weak_ptr<WithdrawModel*> weak = _self;
        auto onConfirm = [weak] {
            if (auto self = weak.lock())
                (*self)->StoreAddressThenPay();
        };
        if (_links.confirmAddress)
            _links.confirmAddress(AddressInFourLines(address), term, onConfirm);
        return PressResult::Confirming;
    }
    RequestPayout(*amount, CurrencyType::IOTA, "");
    return PressResult::Sent;
}

void WithdrawModel::StoreAddressThenPay() {
    if (_inFlight || _pendingAddress.empty() || _links.restAPI == nullptr)
        return;
    // Set before the call, so a reply that arrives during the call clears it; set afterwards, it
    // would stay on and block further presses.
    _inFlight = true;
    // What is asked for is known now: the screen shows it while the address is stored.
    _requestedAmount = _pendingAmount;
    _requestedCurrency = CurrencyType::IOTA;
    _requestedAddress = _pendingAddress;
    _requestedCashEmail.clear();
    UpdateUserIOTAAddressBody body;
    body.iota_address = _pendingAddress;
    std::weak_ptr<WithdrawModel*> weak = _self;
    _links.restAPI->UpdateUserIOTAAddress(
        body,
        [weak](std::string_view) {
            if (auto self = weak.lock()) {
                WithdrawModel& model = **self;
                // The address step is over; RequestPayout sets the flag again when it sends.
                model._inFlight = false;
                // The back end now holds the address the user confirmed.
                model.RequestPayout(model._pendingAmount, CurrencyType::IOTA, "");
            }
        },
        [weak](std::string_view reply) {
            if (auto self = weak.lock()) {
                WithdrawModel& model = **self;
                model._inFlight = false;
                if (Contains(reply, "invalid-address"))
                    model._invalidAddresses.push_back(model._pendingAddress);
                model.PopUp(MoneyPopUp::Of(POPUP_TYPE::IOTA_WITHDRAWAL_INCORRECT_ADDRESS));
            }
        });
}

WithdrawModel::PressResult WithdrawModel::PressWithdrawCash(std::string_view emailText) {
    if (_inFlight)
        return PressResult::Ignored;
    // Cash is paid out in one fixed amount, so the balance can be checked before the email is
    // looked at.
    if (_links.userData != nullptr &&
        _links.userData->CashBalance() < static_cast<double>(kCashPayoutDollars)) {
        PopUp(MoneyPopUp::Of(POPUP_TYPE::CASH_WTHDRAWAL_NOT_ENOUGH));
        return PressResult::PopUp;
    }
    const std::string email = Trim(emailText);
    if (email.empty()) {
        PopUp(MoneyPopUp::Of(POPUP_TYPE::CASH_WITHDRAWAL_EMAIL_MISSING));
        return PressResult::PopUp;
    }
    if (!DataHelper::ValidateEmail(email)) {
        PopUp(MoneyPopUp::Of(POPUP_TYPE::CASH_WITHDRAWAL_INVALID_EMAIL));
        return PressResult::PopUp;
    }
    RequestPayout(kCashPayoutDollars, CurrencyType::CASH, email);
    return PressResult::Sent;
}

void WithdrawModel::RequestPayout(int64_t amount, CurrencyType currency, std::string cashEmail) {
    // Clears the outcome of the previous request, so that ProgressBarComplete cannot report it for
    // this one.
    _payoutRequestSuccessfullyCompleted = false;
    _payoutFailedUnVerifiedAttempt = false;
    _requestedAmount = amount;
    // Copied here, before the cash branch moves cashEmail into the body.
    _requestedCashEmail = cashEmail;
    _requestedCurrency = currency;
    _requestedAddress = currency == CurrencyType::IOTA ? _pendingAddress : std::string();
    if (_links.restAPI == nullptr)
        return;
    std::weak_ptr<WithdrawModel*> weak = _self;
    auto onSuccess = [weak](std::string_view reply) {
        if (auto self = weak.lock())
            (*self)->OnPayoutRequestSuccess(reply);
    };
    auto onFailure = [weak](std::string_view reply) {
        if (auto self = weak.lock())
            (*self)->OnPayoutRequestFailed(reply);
    };
    _inFlight = true;
    if (currency == CurrencyType::CASH) {
        RequestCashPayoutBody body;
        body.amount = amount;
        body.productName = _links.productName;
        body.currency = "usd";
        body.cash_email = std::move(cashEmail);
        _links.restAPI->RequestPayout(body, onSuccess, onFailure);
    } else {
        // No address is put into this body, which is why a changed address is stored on the
        // account before this request is made.
        RequestIOTAPayoutBody body;
        body.amount = amount;
        body.productName = _links.productName;
        body.currency = "iota";
        _links.restAPI->RequestPayout(body, onSuccess, onFailure);
    }
}

void WithdrawModel::OnPayoutRequestSuccess(std::string_view body) {
    _inFlight = false;
    // Done even when the reply is empty or unreadable, since the payout itself was accepted.
    if (_links.balance != nullptr)
        _links.balance->ResetNextTransactionRequestIndex();
    if (body.empty())
        return;
    PayoutResponseData reply;
    // After an empty or unreadable reply the completed flag stays false, so no receipt is shown.
    if (engine::Status s = engine::JsonRecordReader::Read(body, reply); !s) {
        PlatformDebugConsole::PrintError("Error = " + s.Error());
        return;
    }
    // The account record gets the reply before updateNumbers runs, so the callback does not read
    // the old record.
    if (_links.userData != nullptr)
        _links.userData->SetUserData(reply);
    if (_links.updateNumbers)
        _links.updateNumbers();
    if (_links.restAPI != nullptr)
        _links.restAPI->GetMostRecentListOfTransactions();
    _payoutRequestSuccessfullyCompleted = true;
}

void WithdrawModel::OnPayoutRequestFailed(std::string_view body) {
    _inFlight = false;
    if (!body.empty()) {
        // The lowered copy serves the searches only; the refusal parser and the "no_internet"
        // comparison below use the body as it came.
        const std::string lower = engine::ToLowerAscii(body);
        // Tested before the general refusal, because a body with this code may also contain "code"
        // and "message" and would then pop up while the progress bar is still running.
        if (Contains(lower, "auth/unverified-account")) {
            // Its pop-up shows when the progress bar ends.
            _payoutFailedUnVerifiedAttempt = true;
            return;
        }
        if (Contains(lower, "code") && Contains(lower, "message")) {
            const std::string language = _links.languageCode ? _links.languageCode() : "en";
            // When no pop-up can be made from the body, control falls through to the checks below
            // and ends at the general failure pop-up.
            if (auto own = MoneyPopUp::OfRefusal<PayoutRequestFailed>(
                    body, language, POPUP_TYPE::WITHDRAW_FAILED, "OnPayoutRequestFailed")) {
                PopUp(std::move(*own));
                return;
            }
        }
        // Needs both signs: the connector reports no network and the body is exactly
        // "no_internet".
        if (_links.restAPI != nullptr && !HasNetwork() && body == "no_internet") {
            PopUp(MoneyPopUp::Of(POPUP_TYPE::NO_INTERNET));
            return;
        }
    }
    PopUp(MoneyPopUp::Of(POPUP_TYPE::WITHDRAW_FAILED));
}

// Builds the list entry from the recorded request. Its times are those of this call, so they mark
// when the receipt is made, not when the back end booked the payout.
TransactionData WithdrawModel::RequestedPayout() const {
    TransactionData t;
    t.currencyType = static_cast<int32_t>(_requestedCurrency);
    if (_requestedCurrency == CurrencyType::CASH) {
        t.cashAmnt = _requestedAmount;
        t.cashEmail = _requestedCashEmail;
    } else {
        t.iotaAmnt = _requestedAmount;
        t.iotaAddress = _requestedAddress;
    }
    // UITransactionTypeOf maps this type to the withdrawal rows, by currency.
    t.transactionType = "payout";
    const engine::SystemClock systemClock;
    const engine::IClock& clock = _links.clock != nullptr ? *_links.clock : systemClock;
    t.transactionUTCTime = engine::DateTime::FromUtcTime(clock.UtcNow());
    t.transactionTime = engine::DateTime::FromUtcTime(clock.LocalNow());
    if (_links.culture != nullptr)
        t.transactionTimeStr =
            DataHelper::GetTransactionTimeString(t.transactionTime, *_links.culture);
    return t;
}

// Called when the progress bar ends. Each flag is cleared as it is used, so a second call without
// a new reply returns nullopt and shows nothing.
std::optional<TransactionData> WithdrawModel::ProgressBarComplete() {
    std::optional<TransactionData> receipt;
    if (_payoutRequestSuccessfullyCompleted) {
        receipt = RequestedPayout();
        // A receipt is shown once.
        _payoutRequestSuccessfullyCompleted = false;
    }
    if (_payoutFailedUnVerifiedAttempt) {
        _payoutFailedUnVerifiedAttempt = false;
        PopUp({POPUP_TYPE::UNVERIFIED_WITHDRAW, "unverified_withdrawal_error", {}, {}, "ok_btn"});
    }
    return receipt;
}

}  // namespace kavo
