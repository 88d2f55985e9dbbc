/*
 * Takes a token conversion from quoting a rate to a receipt or a pop-up. Show and Update ask for a
 * rate, and the reply handler reads from the balance manager how long that rate lasts, which
 * drives the rate bar and decides whether Press may send. Press marks a conversion as in flight;
 * after a success the mark stays until ProgressBarComplete clears it, while OnConvertTokenFailed
 * clears it at once. Callbacks hold only a weak pointer to _self, so one that runs after the model
 * is destroyed does nothing.
 */
#include "platform/economy/ConvertNowModel.h"

#include <algorithm>
#include <string>

#include "engine/services/JsonRecordReader.h"
#include "platform/account/ConvertTokensResponseData.h"
#include "platform/account/UserAccountData.h"
#include "platform/core/DataHelper.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/rest/ConvertRequestFailed.h"
#include "platform/rest/CreditConvertBody.h"
#include "platform/rest/RESTAPIConnector.h"

namespace kavo {
namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A rate reply already expired by the device's clock is asked again at once this often; a
// clock far off (more than 30 s) gets a single retry.
bool RetryAllowed(int badCount, float expiresIn) {
    return expiresIn < -30.0F ? badCount <= 1 : badCount <= 4;
}

}  // namespace

ConvertNowModel::ConvertNowModel(Links links)
    : _links(std::move(links)), _self(std::make_shared<ConvertNowModel*>(this)) {}

ConvertNowModel::~ConvertNowModel() = default;

int64_t ConvertNowModel::Tokens() const {
    return _links.userData != nullptr ? _links.userData->CurrentTokens() : 0;
}

// Without a connector this answers true, so callers that need a real connection also check restAPI
// for null.
bool ConvertNowModel::HasNetwork() const {
    return _links.restAPI == nullptr || _links.restAPI->HasANetworkConnection();
}

// With no showPopUp link the pop-up is dropped together with onButton, which then never runs.
void ConvertNowModel::PopUp(const MoneyPopUp& popUp, std::function<void()> onButton) {
    if (_links.showPopUp)
        _links.showPopUp(popUp, std::move(onButton));
}

void ConvertNowModel::Show(CurrencyType currency) {
    _currency = currency;
    if (_links.userData == nullptr)
        return;
    _button = Tokens() > 0 ? ButtonState::Enabled : ButtonState::Disabled;
    _elapsedTime = 0.0F;
    // Clearing the count gives each showing its full number of retries for rates that arrive
    // expired.
    _receivedBadTimeCount = 0;
    _rateFill = 0.0F;
    if (Tokens() > 0)
        RequestCurrentTokenValue();
}

void ConvertNowModel::Hide() {
    if (_links.balance != nullptr)
        _links.balance->ClearCurrentConversionData();
}

// Adds up frame time until kSelfUpdateSeconds is passed, after which the bar stands still and no
// rate is asked for from here. Setting _elapsedTime back to zero starts the window again.
void ConvertNowModel::Update(float seconds) {
    if (_elapsedTime > kSelfUpdateSeconds)
        return;
    _elapsedTime += seconds;
    _nextRateChangeTimeLeft -= seconds;
    // A positive _nextRateChange also guards the division below. The bar fills as the rate ages:
    // with a 60 s rate and 15 s left it shows (60 - 15) / 60 = 0.75, and the clamp holds it at 1
    // once the time left turns negative.
    if (_links.userData != nullptr && _nextRateChange > 0.0F && Tokens() > 0) {
        _rateFill =
            std::clamp((_nextRateChange - _nextRateChangeTimeLeft) / _nextRateChange, 0.0F, 1.0F);
    }
    // The controller's half: a fresh rate once the old one has expired.
    if (_links.balance != nullptr && !_askingForValues &&
        _links.balance->GetConversionExpireTimeDiff() <= 0.0F && !_errorWithTime &&
        _links.restAPI != nullptr && HasNetwork() && Tokens() > 0) {
        RequestCurrentTokenValue();
    }
}

void ConvertNowModel::RequestCurrentTokenValue() {
    if (_links.userData == nullptr || Tokens() <= 0)
        return;
    // Raised before the call, so that a reply delivered during the call can still lower it.
    _askingForValues = true;
    if (_links.restAPI == nullptr)
        return;
    std::weak_ptr<ConvertNowModel*> weak = _self;
    _links.restAPI->GetCurrentTokenValue(
        false,
        [weak](std::string_view body) {
            if (auto self = weak.lock())
                (*self)->OnGetTokenValueSuccess(body);
        },
        [weak](std::string_view body) {
            if (auto self = weak.lock())
                (*self)->OnGetTokenValueFailed(body);
        });
}

// The body is not read here: the expiry comes from the balance manager, which must already hold
// the new rate when this runs.
void ConvertNowModel::OnGetTokenValueSuccess(std::string_view) {
    _askingForValues = false;
    if (_links.balance == nullptr)
        return;
    const float expiresIn = _links.balance->GetConversionExpireTimeDiff();
    _errorWithTime = expiresIn <= 0.0F;
    if (_errorWithTime) {
        ++_receivedBadTimeCount;
        _elapsedTime = 0.0F;
        _button = ButtonState::Disabled;
        if (RetryAllowed(_receivedBadTimeCount, expiresIn)) {
            PlatformDebugConsole::Print("The rate arrived expired; asking again (" +
                                        std::to_string(_receivedBadTimeCount) + ")");
            RequestCurrentTokenValue();
        }
        return;
    }
    // Both start at the same value, so the bar begins empty and fills over the life of this rate.
    _nextRateChangeTimeLeft = expiresIn;
    _nextRateChange = expiresIn;
}

void ConvertNowModel::OnGetTokenValueFailed(std::string_view) {
    // Lowering the flag lets Update ask again if its other conditions still hold.
    _askingForValues = false;
}

// The checks run in order: account and flight, tokens, rate, currency, IOTA minimum, connector.
// The button is hidden before most of them, and ResetInteractions is what brings it back after a
// failed conversion.
ConvertNowModel::PressResult ConvertNowModel::Press() {
    if (_links.userData == nullptr || _convertingTokens)
        return PressResult::Ignored;
    _button = ButtonState::Hidden;
    if (Tokens() <= 0)
        return PressResult::NoTokens;
    BalanceDataManager* balance = _links.balance;
    // Returning here on a null balance is what lets the code below use the pointer unchecked. The
    // network only decides which pop-up is shown; an expired rate sends nothing either way.
    if (balance == nullptr || balance->GetConversionExpireTimeDiff() <= 0.0F) {
        if (_links.restAPI != nullptr && !HasNetwork()) {
            PopUp(MoneyPopUp::Of(POPUP_TYPE::NO_INTERNET));
        } else {
            std::weak_ptr<ConvertNowModel*> weak = _self;
            PopUp(MoneyPopUp::Of(POPUP_TYPE::CONVERSION_RATE_EXPIRED), [weak] {
                if (auto self = weak.lock()) {
                    (*self)->_elapsedTime = 0.0F;
                    (*self)->RequestCurrentTokenValue();
                }
            });
        }
        return PressResult::PopUp;
    }
    if (_currency == CurrencyType::NONE)
        return PressResult::Ignored;
    // The back end pays whole IOTA units: less than one would convert the tokens into
    // nothing.
    if (_currency == CurrencyType::IOTA && balance->CurrentPossibleIOTAConvertValue() < 1.0) {
        PopUp(MoneyPopUp::Of(POPUP_TYPE::BELOW_MIN_IOTA_ALLOWED));
        return PressResult::PopUp;
    }
    if (_links.restAPI == nullptr)
        return PressResult::Ignored;
    CreditConvertBody body;
    body.num = Tokens();
    body.productName = _links.productName;
    body.kavo_credit_value_usd = balance->KavoTokenUSDValue();
    body.iota_token_value_usd = balance->IOTATokenUSDValue();
    std::weak_ptr<ConvertNowModel*> weak = _self;
    auto onSuccess = [weak](std::string_view reply) {
        if (auto self = weak.lock())
            (*self)->OnConvertTokenSuccess(reply);
    };
    auto onFailure = [weak](std::string_view reply) {
        if (auto self = weak.lock())
            (*self)->OnConvertTokenFailed(reply);
    };
    // Both flags are set before the request, so a reply delivered during the call is not
    // overwritten. Clearing _convertSuccess keeps ProgressBarComplete from showing a receipt for
    // an earlier conversion.
    _convertSuccess = false;
    _convertingTokens = true;
    // NONE was turned away above, so what is not CASH is sent as IOTA.
    if (_currency == CurrencyType::CASH) {
        body.currency = "usd";
        _links.restAPI->ConvertTokensToUSD(body, onSuccess, onFailure);
    } else {
        body.currency = "iota";
        _links.restAPI->ConvertTokensToIOTA(body, onSuccess, onFailure);
    }
    return PressResult::Sent;
}

// Leaves _convertingTokens set, so presses stay blocked until the progress bar ends. An empty body
// leaves _convertSuccess false, and ProgressBarComplete then returns null.
void ConvertNowModel::OnConvertTokenSuccess(std::string_view body) {
    if (body.empty())
        return;
    // Set before parsing: a body that cannot be read still counts as converted, but the balances
    // and the transaction list are not refreshed.
    _convertSuccess = true;
    ConvertTokensResponseData reply;
    if (engine::Status s = engine::JsonRecordReader::Read(body, reply); !s) {
        PlatformDebugConsole::PrintError("Error = " + s.Error());
        return;
    }
    if (_links.userData != nullptr)
        _links.userData->SetUserData(reply);
    if (_links.updateNumbers)
        _links.updateNumbers();
    if (_links.restAPI != nullptr)
        _links.restAPI->GetMostRecentListOfTransactions();
}

const TransactionData* ConvertNowModel::ProgressBarComplete() {
    _convertingTokens = false;
    if (!_convertSuccess || _links.balance == nullptr)
        return nullptr;
    return _links.balance->getTransactionDataFor(0);
}

// Tries the causes from the most specific to the most general: no network, stale rates, the back
// end's own message, then the standard failure text. Exactly one pop-up is asked for.
void ConvertNowModel::OnConvertTokenFailed(std::string_view body) {
    _convertingTokens = false;
    if (_links.restAPI != nullptr && !HasNetwork()) {
        ResetInteractions();
        PopUp(MoneyPopUp::Of(POPUP_TYPE::NO_INTERNET));
        return;
    }
    if (_links.balance != nullptr && _links.balance->NeedNewConversionRates()) {
        // The quoted rates are stale: they are dropped at once and a fresh quote is asked
        // for, so the next press cannot send them again.
        _links.balance->ClearCurrentConversionData();
        // With the error and the count cleared, the new request starts with all its retries and
        // Update may ask again.
        _errorWithTime = false;
        _receivedBadTimeCount = 0;
        RequestCurrentTokenValue();
        std::weak_ptr<ConvertNowModel*> weak = _self;
        PopUp(MoneyPopUp::Of(POPUP_TYPE::CONVERT_RATE_CHANGE), [weak] {
            if (auto self = weak.lock()) {
                // The stale mark is taken off, and the button returned, only when the user answers
                // the pop-up.
                if ((*self)->_links.balance != nullptr)
                    (*self)->_links.balance->NeedNewConversionRates(false);
                (*self)->ResetInteractions();
            }
        });
        return;
    }
    ResetInteractions();
    // A cheap test before parsing, so a body that is plainly no error record goes to the standard
    // text without a parse error in the log.
    if (Contains(body, "code") && Contains(body, "message")) {
        const std::string language = _links.languageCode ? _links.languageCode() : "en";
        if (auto own = MoneyPopUp::OfRefusal<ConvertRequestFailed>(
                body, language, POPUP_TYPE::CONVERT_TOKEN_FAIL, "OnConvertTokenFailed")) {
            PopUp(std::move(*own));
            return;
        }
    }
    PopUp(MoneyPopUp::Of(POPUP_TYPE::CONVERT_TOKEN_FAIL));
}

void ConvertNowModel::ResetInteractions() {
    _elapsedTime = 0.0F;
    _button = ButtonState::Enabled;
}

}  // namespace kavo
