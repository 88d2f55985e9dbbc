#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/account/CurrencyType.h"
#include "platform/economy/MoneyPopUp.h"
#include "platform/rest/TransactionData.h"

namespace kavo {

class BalanceDataManager;
class RESTAPIConnector;
class UserAccountData;

// What the convert content and its controller decide, without the view: when to ask for a
// rate, what the rate bar shows, what pressing convert sends, and how each reply ends. The
// panel shows what this says and calls Update once a frame while its content is visible.
//
// Money rules kept here: nothing is sent at a rate that has expired by the device's clock;
// a refusal because the back end's rates moved drops the quoted rates and fetches fresh ones
// before the next press; while a conversion is in flight a second press sends nothing.
//
// Collaborators are not owned and must outlive the model; replies that arrive after the
// model is gone are dropped. Main thread only.
class ConvertNowModel {
  public:
    // The content stops updating itself this long after it was shown.
    static constexpr float kSelfUpdateSeconds = 180.0F;

    struct Links {
        RESTAPIConnector* restAPI = nullptr;
        UserAccountData* userData = nullptr;
        BalanceDataManager* balance = nullptr;
        std::string productName;
        // The user's language code, for the back end's multilingual messages.
        std::function<std::string()> languageCode;
        // Shows a pop-up; its button runs `onButton` when given.
        std::function<void(const MoneyPopUp&, std::function<void()> onButton)> showPopUp;
        // New balances arrived: the panels refresh their numbers.
        std::function<void()> updateNumbers;
    };

    enum class ButtonState { Enabled, Disabled, Hidden };
    enum class PressResult {
        Ignored,  // blocked, no account, or a conversion already in flight
        NoTokens,
        PopUp,  // a pop-up explains why nothing was sent
        Sent,
    };

    explicit ConvertNowModel(Links links);
    ~ConvertNowModel();
    ConvertNowModel(const ConvertNowModel&) = delete;
    ConvertNowModel& operator=(const ConvertNowModel&) = delete;

    // The content became visible with the panel's currency: shows the buttons and asks for
    // a rate when there are tokens to convert.
    void Show(CurrencyType currency);
    // The content was left: the quoted rates are dropped.
    void Hide();
    void SetCurrencyType(CurrencyType currency) { _currency = currency; }
    CurrencyType Currency() const { return _currency; }
    // One frame of `seconds`: the rate bar, and a fresh rate once the old one has expired.
    void Update(float seconds);

    void RequestCurrentTokenValue();
    // The convert button: checks the rate and the currency, then sends the conversion of
    // all the user's tokens. The buttons are hidden whatever it decided.
    PressResult Press();
    // The shared progress bar has ended: on success the receipt to show (the newest
    // transaction at this moment), else null.
    const TransactionData* ProgressBarComplete();
    // The convert button comes back and the self-updating restarts.
    void ResetInteractions();

    // --- State for the view ---
    ButtonState Button() const { return _button; }
    bool ConvertingTokens() const { return _convertingTokens; }
    bool ConvertSuccess() const { return _convertSuccess; }
    bool AskingForValues() const { return _askingForValues; }
    bool ErrorWithTime() const { return _errorWithTime; }
    int ReceivedBadTimeCount() const { return _receivedBadTimeCount; }
    float ElapsedTime() const { return _elapsedTime; }
    void ResetElapsedTime() { _elapsedTime = 0.0F; }
    // The rate-expiry bar's fill, 0 to 1.
    float RateFill() const { return _rateFill; }
    // While a conversion is in flight the shown value stays as it was.
    bool ValueFrozen() const { return _convertingTokens; }

    // --- Replies (after the shared response handling) ---
    void OnGetTokenValueSuccess(std::string_view body);
    void OnGetTokenValueFailed(std::string_view body);
    void OnConvertTokenSuccess(std::string_view body);
    void OnConvertTokenFailed(std::string_view body);

  private:
    void PopUp(const MoneyPopUp& popUp, std::function<void()> onButton = {});
    bool HasNetwork() const;
    int64_t Tokens() const;

    Links _links;
    std::shared_ptr<ConvertNowModel*> _self;  // replies hold a weak view of it
    CurrencyType _currency = CurrencyType::NONE;
    ButtonState _button = ButtonState::Hidden;
    float _elapsedTime = 0.0F;
    float _nextRateChangeTimeLeft = 0.0F;
    float _nextRateChange = 0.0F;
    float _rateFill = 0.0F;
    bool _convertSuccess = false;
    int _receivedBadTimeCount = 0;
    bool _convertingTokens = false;
    bool _errorWithTime = false;
    bool _askingForValues = false;
};

}  // namespace kavo
