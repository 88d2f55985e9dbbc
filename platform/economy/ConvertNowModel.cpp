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
    : links_(std::move(links)), self_(std::make_shared<ConvertNowModel*>(this)) {}

ConvertNowModel::~ConvertNowModel() = default;

int64_t ConvertNowModel::Tokens() const {
    return links_.userData != nullptr ? links_.userData->CurrentTokens() : 0;
}

bool ConvertNowModel::HasNetwork() const {
    return links_.restAPI == nullptr || links_.restAPI->HasANetworkConnection();
}

void ConvertNowModel::PopUp(const MoneyPopUp& popUp, std::function<void()> onButton) {
    if (links_.showPopUp)
        links_.showPopUp(popUp, std::move(onButton));
}

void ConvertNowModel::Show(CurrencyType currency) {
    currency_ = currency;
    if (links_.userData == nullptr)
        return;
    button_ = Tokens() > 0 ? ButtonState::Enabled : ButtonState::Disabled;
    elapsedTime_ = 0.0F;
    receivedBadTimeCount_ = 0;
    rateFill_ = 0.0F;
    if (Tokens() > 0)
        RequestCurrentTokenValue();
}

void ConvertNowModel::Hide() {
    if (links_.balance != nullptr)
        links_.balance->ClearCurrentConversionData();
}

void ConvertNowModel::Update(float seconds) {
    if (elapsedTime_ > kSelfUpdateSeconds)
        return;
    elapsedTime_ += seconds;
    nextRateChangeTimeLeft_ -= seconds;
    if (links_.userData != nullptr && nextRateChange_ > 0.0F && Tokens() > 0) {
        rateFill_ =
            std::clamp((nextRateChange_ - nextRateChangeTimeLeft_) / nextRateChange_, 0.0F, 1.0F);
    }
    // The controller's half: a fresh rate once the old one has expired.
    if (links_.balance != nullptr && !askingForValues_ &&
        links_.balance->GetConversionExpireTimeDiff() <= 0.0F && !errorWithTime_ &&
        links_.restAPI != nullptr && HasNetwork() && Tokens() > 0) {
        RequestCurrentTokenValue();
    }
}

void ConvertNowModel::RequestCurrentTokenValue() {
    if (links_.userData == nullptr || Tokens() <= 0)
        return;
    askingForValues_ = true;
    if (links_.restAPI == nullptr)
        return;
    std::weak_ptr<ConvertNowModel*> weak = self_;
    links_.restAPI->GetCurrentTokenValue(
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

void ConvertNowModel::OnGetTokenValueSuccess(std::string_view) {
    askingForValues_ = false;
    if (links_.balance == nullptr)
        return;
    const float expiresIn = links_.balance->GetConversionExpireTimeDiff();
    errorWithTime_ = expiresIn <= 0.0F;
    if (errorWithTime_) {
        ++receivedBadTimeCount_;
        elapsedTime_ = 0.0F;
        button_ = ButtonState::Disabled;
        if (RetryAllowed(receivedBadTimeCount_, expiresIn)) {
            PlatformDebugConsole::Print("The rate arrived expired; asking again (" +
                                        std::to_string(receivedBadTimeCount_) + ")");
            RequestCurrentTokenValue();
        }
        return;
    }
    nextRateChangeTimeLeft_ = expiresIn;
    nextRateChange_ = expiresIn;
}

void ConvertNowModel::OnGetTokenValueFailed(std::string_view) {
    askingForValues_ = false;
}

ConvertNowModel::PressResult ConvertNowModel::Press() {
    if (links_.userData == nullptr || convertingTokens_)
        return PressResult::Ignored;
    button_ = ButtonState::Hidden;
    if (Tokens() <= 0)
        return PressResult::NoTokens;
    BalanceDataManager* balance = links_.balance;
    if (balance == nullptr || balance->GetConversionExpireTimeDiff() <= 0.0F) {
        if (links_.restAPI != nullptr && !HasNetwork()) {
            PopUp(MoneyPopUp::Of(POPUP_TYPE::NO_INTERNET));
        } else {
            std::weak_ptr<ConvertNowModel*> weak = self_;
            PopUp(MoneyPopUp::Of(POPUP_TYPE::CONVERSION_RATE_EXPIRED), [weak] {
                if (auto self = weak.lock()) {
                    (*self)->elapsedTime_ = 0.0F;
                    (*self)->RequestCurrentTokenValue();
                }
            });
        }
        return PressResult::PopUp;
    }
    if (currency_ == CurrencyType::NONE)
        return PressResult::Ignored;
    // The back end pays whole IOTA units: less than one would convert the tokens into
    // nothing.
    if (currency_ == CurrencyType::IOTA && balance->CurrentPossibleIOTAConvertValue() < 1.0) {
        PopUp(MoneyPopUp::Of(POPUP_TYPE::BELOW_MIN_IOTA_ALLOWED));
        return PressResult::PopUp;
    }
    if (links_.restAPI == nullptr)
        return PressResult::Ignored;
    CreditConvertBody body;
    body.num = Tokens();
    body.productName = links_.productName;
    body.kavo_credit_value_usd = balance->KavoTokenUSDValue();
    body.iota_token_value_usd = balance->IOTATokenUSDValue();
    std::weak_ptr<ConvertNowModel*> weak = self_;
    auto onSuccess = [weak](std::string_view reply) {
        if (auto self = weak.lock())
            (*self)->OnConvertTokenSuccess(reply);
    };
    auto onFailure = [weak](std::string_view reply) {
        if (auto self = weak.lock())
            (*self)->OnConvertTokenFailed(reply);
    };
    convertSuccess_ = false;
    convertingTokens_ = true;
    if (currency_ == CurrencyType::CASH) {
        body.currency = "usd";
        links_.restAPI->ConvertTokensToUSD(body, onSuccess, onFailure);
    } else {
        body.currency = "iota";
        links_.restAPI->ConvertTokensToIOTA(body, onSuccess, onFailure);
    }
    return PressResult::Sent;
}

void ConvertNowModel::OnConvertTokenSuccess(std::string_view body) {
    if (body.empty())
        return;
    convertSuccess_ = true;
    ConvertTokensResponseData reply;
    if (engine::Status s = engine::JsonRecordReader::Read(body, reply); !s) {
        PlatformDebugConsole::PrintError("Error = " + s.Error());
        return;
    }
    if (links_.userData != nullptr)
        links_.userData->SetUserData(reply);
    if (links_.updateNumbers)
        links_.updateNumbers();
    if (links_.restAPI != nullptr)
        links_.restAPI->GetMostRecentListOfTransactions();
}

const TransactionData* ConvertNowModel::ProgressBarComplete() {
    convertingTokens_ = false;
    if (!convertSuccess_ || links_.balance == nullptr)
        return nullptr;
    return links_.balance->getTransactionDataFor(0);
}

void ConvertNowModel::OnConvertTokenFailed(std::string_view body) {
    convertingTokens_ = false;
    if (links_.restAPI != nullptr && !HasNetwork()) {
        ResetInteractions();
        PopUp(MoneyPopUp::Of(POPUP_TYPE::NO_INTERNET));
        return;
    }
    if (links_.balance != nullptr && links_.balance->NeedNewConversionRates()) {
        // The quoted rates are stale: they are dropped at once and a fresh quote is asked
        // for, so the next press cannot send them again.
        links_.balance->ClearCurrentConversionData();
        errorWithTime_ = false;
        receivedBadTimeCount_ = 0;
        RequestCurrentTokenValue();
        std::weak_ptr<ConvertNowModel*> weak = self_;
        PopUp(MoneyPopUp::Of(POPUP_TYPE::CONVERT_RATE_CHANGE), [weak] {
            if (auto self = weak.lock()) {
                if ((*self)->links_.balance != nullptr)
                    (*self)->links_.balance->NeedNewConversionRates(false);
                (*self)->ResetInteractions();
            }
        });
        return;
    }
    ResetInteractions();
    if (Contains(body, "code") && Contains(body, "message")) {
        ConvertRequestFailed failed;
        if (engine::Status s = engine::JsonRecordReader::Read(body, failed); !s) {
            PlatformDebugConsole::PrintError("OnConvertTokenFailed:Error = " + s.Error());
        } else if (!failed.error.code.empty() && !failed.error.message.empty()) {
            std::string text;
            const std::string language = links_.languageCode ? links_.languageCode() : "en";
            if (DataHelper::ValidateAndTranslateSystemMessage(failed.error.message, text,
                                                              language) &&
                !text.empty()) {
                PopUp({POPUP_TYPE::CONVERT_TOKEN_FAIL, {}, text, {}, "ok_btn"});
                return;
            }
        }
    }
    PopUp(MoneyPopUp::Of(POPUP_TYPE::CONVERT_TOKEN_FAIL));
}

void ConvertNowModel::ResetInteractions() {
    elapsedTime_ = 0.0F;
    button_ = ButtonState::Enabled;
}

}  // namespace kavo
