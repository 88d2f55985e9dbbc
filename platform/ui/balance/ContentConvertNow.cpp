#include "platform/ui/balance/ContentConvertNow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/account/UserAccountData.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/economy/MoneyText.h"
#include "platform/ui/balance/LayerConfirmedConvertNow.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/widgets/SlideVertical.h"

namespace kavo {

ContentConvertNow::ContentConvertNow(ConvertNowModel::Links links)
    : _model(std::make_unique<ConvertNowModel>(std::move(links))) {}

void ContentConvertNow::Relink(ConvertNowModel::Links links) {
    const CurrencyType currency = _model->Currency();
    _model = std::make_unique<ConvertNowModel>(std::move(links));
    _model->SetCurrencyType(currency);
}

void ContentConvertNow::SetCurrencyType(CurrencyType currency) {
    _model->SetCurrencyType(currency);
    UpdateCurrencyData();
}

void ContentConvertNow::UpdateCurrencyData() {
    if (_model->ValueFrozen() || _view.conversion == nullptr || _panelBalance == nullptr)
        return;
    const engine::Culture& culture = _panelBalance->GetCulture();
    const BalanceDataManager* balance = _panelBalance->Balance();
    const UserAccountData* user = _panelBalance->UserData();
    // Without a rate that still holds there is no amount to promise: "0 i" would be a wrong
    // figure for tokens that are worth something, so the label waits for the quote.
    if (user != nullptr && user->CurrentTokens() > 0 && _model->Currency() != CurrencyType::NONE &&
        (balance == nullptr || balance->GetConversionExpireTimeDiff() <= 0.0F)) {
        if (_view.conversion->term() != "loading")
            _view.conversion->SetTerm("loading");
        return;
    }
    const double iota = balance != nullptr ? balance->CurrentPossibleIOTAConvertValue() : 0.0;
    const double usd = balance != nullptr ? balance->CurrentPossibleUSDConvertValue() : 0.0;
    switch (_model->Currency()) {
        case CurrencyType::CASH:
            _view.conversion->SetText(MoneyText::Cash(usd, culture));
            break;
        case CurrencyType::IOTA:
            _view.conversion->SetText(MoneyText::IotaQuote(iota, culture));
            break;
        case CurrencyType::NONE:
            _view.conversion->SetText("");
            break;
    }
}

void ContentConvertNow::ShowButtons() {
    const auto state = _model->Button();
    if (_view.convertEnabled != nullptr)
        _view.convertEnabled->gameObject().SetActive(state ==
                                                     ConvertNowModel::ButtonState::Enabled);
    if (_view.convertDisabled != nullptr)
        _view.convertDisabled->gameObject().SetActive(state ==
                                                      ConvertNowModel::ButtonState::Disabled);
    if (_view.rateFill != nullptr)
        _view.rateFill->SetFillAmount(_model->RateFill());
}

void ContentConvertNow::OnEnable() {
    _model->Show(_model->Currency());
    if (_panelBalance != nullptr && _view.tokens != nullptr) {
        const UserAccountData* user = _panelBalance->UserData();
        _view.tokens->SetText(MoneyText::Tokens(user != nullptr ? user->CurrentTokens() : 0,
                                                _panelBalance->GetCulture()));
    }
    UpdateCurrencyData();
    ShowButtons();
}

void ContentConvertNow::OnDisable() {
    Content::OnDisable();
    _model->Hide();
}

void ContentConvertNow::Update() {
    _model->Update(static_cast<float>(Time().deltaTime));
    UpdateCurrencyData();
    ShowButtons();
}

void ContentConvertNow::ButtonPressedConvert() {
    if (IsInteractionBlocked() || ProgressBarRunning())
        return;
    _newestBeforePress = NewestId();
    _model->Press();
    ShowButtons();
    StartProgressBar();
}

std::string ContentConvertNow::NewestId() const {
    const BalanceDataManager* balance =
        _panelBalance != nullptr ? _panelBalance->Balance() : nullptr;
    const TransactionData* t = balance != nullptr ? balance->getTransactionDataFor(0) : nullptr;
    if (t == nullptr)
        return {};
    return t->creditConversionID + "|" + t->payoutID + "|" + t->transactionType;
}

void ContentConvertNow::ProgressBarRoutineComplete() {
    const TransactionData* receipt = _model->ProgressBarComplete();
    if (receipt == nullptr) {
        ShowButtons();
        return;
    }
    if (_slideVertical != nullptr)
        _slideVertical->Close(false);
    if (NewestId() != _newestBeforePress) {
        ShowReceipt(*receipt);
        return;
    }
    // The panel hosts the wait: the drawer (and this content) is closing.
    if (_panelBalance != nullptr)
        _panelBalance->StartRoutine(WaitForReceipt());
}

engine::Routine ContentConvertNow::WaitForReceipt() {
    float waited = 0.0F;
    while (waited < kReceiptWaitSeconds) {
        co_await engine::NextFrame();
        waited += static_cast<float>(_panelBalance->Time().deltaTime);
        if (NewestId() == _newestBeforePress)
            continue;
        if (const TransactionData* t = _panelBalance->Balance()->getTransactionDataFor(0))
            ShowReceipt(*t);
        co_return;
    }
}

void ContentConvertNow::ShowReceipt(const TransactionData& t) {
    const TransactionData shown = t;
    if (_view.receipt != nullptr)
        _view.receipt->InitializeWithData(shown);
}

}  // namespace kavo
