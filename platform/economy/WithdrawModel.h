#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/services/Culture.h"
#include "platform/account/CurrencyType.h"
#include "platform/economy/MoneyPopUp.h"
#include "platform/rest/TransactionData.h"

namespace kavo {

class BalanceDataManager;
class RESTAPIConnector;
class UserAccountData;

// What the withdraw contents and their controllers decide, without the view: the checks of
// what the user typed, the confirmation of a new IOTA address, storing that address before
// the payout, the payout request and how its reply ends, and the receipt. The panel shows
// the pop-ups this asks for and starts its progress bar when a payout was sent.
//
// Money rules kept here: a cash payout is always exactly kCashPayoutDollars; an IOTA amount
// must be a whole number between the back end's minimum and the balance; a new address is
// confirmed by the user and stored before any IOTA leaves; while a payout is in flight a
// second press sends nothing; an amount that does not read as a whole number is refused
// before anything is sent.
//
// Collaborators are not owned and must outlive the model; replies that arrive after the
// model is gone are dropped. Main thread only.
class WithdrawModel {
  public:
    static constexpr int64_t kCashPayoutDollars = 10;  // MIN_AMOUNT_DEFAULT
    static constexpr int64_t kDefaultMinIOTA = 106500;

    struct Links {
        RESTAPIConnector* restAPI = nullptr;
        UserAccountData* userData = nullptr;
        BalanceDataManager* balance = nullptr;
        std::string productName;
        std::function<std::string()> languageCode;
        // Shows a pop-up; its (first) button runs `onButton` when given.
        std::function<void(const MoneyPopUp&, std::function<void()> onButton)> showPopUp;
        // The two-button confirmation of a new IOTA address: the address in four lines, the
        // message term, and what its confirm button runs.
        std::function<void(const std::string& fourLines, const std::string& messageTerm,
                           std::function<void()> onConfirm)>
            confirmAddress;
        std::function<void()> updateNumbers;
        // The receipt's time and the amounts put into messages; the system clock and plain
        // digits when missing.
        const engine::IClock* clock = nullptr;
        const engine::Culture* culture = nullptr;
    };

    enum class PressResult {
        Ignored,     // blocked, or a payout already in flight
        PopUp,       // a pop-up explains why nothing was sent
        Confirming,  // the new address awaits the user's confirmation
        Sent,
    };

    explicit WithdrawModel(Links links);
    ~WithdrawModel();
    WithdrawModel(const WithdrawModel&) = delete;
    WithdrawModel& operator=(const WithdrawModel&) = delete;

    // The IOTA content became visible: the minimum as last known, then a fresh currency list.
    void ShowIOTA();
    // The smallest IOTA withdrawal: the back end's, or 106500 when it sent -1 or nothing.
    int64_t MinAmount() const { return _minAmount; }
    void UpdateMinWithdraw();

    PressResult PressWithdrawIOTA(std::string_view amountText, std::string_view addressText);
    PressResult PressWithdrawCash(std::string_view emailText);

    // The shared progress bar has ended: on success the receipt of the payout, else none.
    // An unverified account gets its pop-up here.
    std::optional<TransactionData> ProgressBarComplete();

    // The payout last asked for as a transaction (currency, amount, destination, now), for
    // what the screen shows while it is on its way and for its receipt.
    TransactionData RequestedPayout() const;

    // --- State for the view ---
    bool InFlight() const { return _inFlight; }
    bool PayoutSucceeded() const { return _payoutRequestSuccessfullyCompleted; }
    bool PayoutFailedUnverified() const { return _payoutFailedUnVerifiedAttempt; }
    const std::vector<std::string>& InvalidAddresses() const { return _invalidAddresses; }

    // The address cut in four near-equal lines, for the confirmation.
    static std::string AddressInFourLines(std::string_view address);
    // The whole number in an amount text once its separators are removed; none when it is
    // empty or does not read.
    static std::optional<int64_t> ParseAmount(std::string_view amountText);

    // --- Replies (after the shared response handling) ---
    void OnPayoutRequestSuccess(std::string_view body);
    void OnPayoutRequestFailed(std::string_view body);

  private:
    void RequestPayout(int64_t amount, CurrencyType currency, std::string cashEmail);
    void StoreAddressThenPay();
    void PopUp(const MoneyPopUp& popUp, std::function<void()> onButton = {});
    bool HasNetwork() const;
    std::string Number(int64_t value) const;

    Links _links;
    std::shared_ptr<WithdrawModel*> _self;
    int64_t _minAmount = kDefaultMinIOTA;
    bool _inFlight = false;
    bool _payoutRequestSuccessfullyCompleted = false;
    bool _payoutFailedUnVerifiedAttempt = false;
    int64_t _requestedAmount = 0;
    std::string _requestedCashEmail;
    std::string _requestedAddress;
    CurrencyType _requestedCurrency = CurrencyType::NONE;
    // What the last IOTA press held, for the payout after the address was stored.
    std::string _pendingAddress;
    int64_t _pendingAmount = 0;
    std::vector<std::string> _invalidAddresses;
};

}  // namespace kavo
