/*
 * Shows the conversion model's state in the convert drawer and carries a press through to its
 * receipt. Each frame steps the model first, then redraws the quote and the buttons from it, so
 * the view keeps no decision of its own. A press remembers the newest transaction, lets the model
 * send, and starts the bar; at the end of the bar that remembered id tells whether the transaction
 * list already holds the new conversion or the panel has to wait for it.
 */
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

ContentConvertNow::ContentConvertNow(PanelBalance& panel, ConvertNowModel::Links links)
    : _convertPlatformEvents(std::make_unique<ConvertNowPlatformEvents>(panel, std::move(links))) {}

void ContentConvertNow::SetCurrencyType(CurrencyType currency) {
    Model().SetCurrencyType(currency);
    UpdateCurrencyData();
}

void ContentConvertNow::UpdateCurrencyData() {
    // A frozen value keeps the label as it was, so the figure does not move under a conversion in
    // progress.
    if (Model().ValueFrozen() || _view.conversion == nullptr || _panelBalance == nullptr)
        return;
    const engine::Culture& culture = _panelBalance->GetCulture();
    const BalanceDataManager* balance = _panelBalance->Balance();
    const UserAccountData* user = _panelBalance->UserData();
    // Without a rate that still holds there is no amount to promise: "0 i" would be a wrong
    // figure for tokens that are worth something, so the label waits for the quote.
    if (user != nullptr && user->CurrentTokens() > 0 && Model().Currency() != CurrencyType::NONE &&
        (balance == nullptr || balance->GetConversionExpireTimeDiff() <= 0.0F)) {
        // This runs every frame, so the term is set only when it is not already there.
        if (_view.conversion->term() != "loading")
            _view.conversion->SetTerm("loading");
        return;
    }
    // Reached with a quote that still holds, with no tokens, or with no currency chosen; without
    // balance data both figures are 0.
    const double iota = balance != nullptr ? balance->CurrentPossibleIOTAConvertValue() : 0.0;
    const double usd = balance != nullptr ? balance->CurrentPossibleUSDConvertValue() : 0.0;
    switch (Model().Currency()) {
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
    // Hidden is the state of a request in flight: both buttons go and the bar runs on. In any
    // other state at most one button shows, Enabled or Disabled.
    const auto state = Model().Button();
    // A button comes back only once the request it sent has ended (a refusal, the rates
    // changed): the bar of that press stops with it, so the button takes the next tap.
    if (state != ConvertNowModel::ButtonState::Hidden)
        StopProgressBar();
    if (_view.convertEnabled != nullptr)
        _view.convertEnabled->gameObject().SetActive(state ==
                                                     ConvertNowModel::ButtonState::Enabled);
    if (_view.convertDisabled != nullptr)
        _view.convertDisabled->gameObject().SetActive(state ==
                                                      ConvertNowModel::ButtonState::Disabled);
    if (_view.rateFill != nullptr)
        _view.rateFill->SetFillAmount(Model().RateFill());
}

void ContentConvertNow::OnEnable() {
    // Shown again with the currency it already had, before the label and the buttons are read from
    // it.
    Model().Show(Model().Currency());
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
    Model().Hide();
}

void ContentConvertNow::Update() {
    // The model moves first, so the label and the buttons below show this frame's state and not
    // the last one's.
    _convertPlatformEvents->Update(static_cast<float>(Time().deltaTime));
    UpdateCurrencyData();
    ShowButtons();
}

void ContentConvertNow::ButtonPressedConvert() {
    if (IsInteractionBlocked() || ProgressBarRunning())
        return;
    // Taken before the press, because afterwards the list may already hold the new conversion and
    // there would be nothing older to compare with.
    _newestBeforePress = NewestId();
    _convertPlatformEvents->OnPressedConvert();
    // A press the model ignored leaves the buttons as they were, with nothing to wait for.
    if (Model().Button() != ConvertNowModel::ButtonState::Hidden)
        return;
    // The state is Hidden here, so this removes the buttons without stopping a bar, and the bar
    // then starts.
    ShowButtons();
    StartProgressBar();
}

std::string ContentConvertNow::NewestId() const {
    const BalanceDataManager* balance =
        _panelBalance != nullptr ? _panelBalance->Balance() : nullptr;
    const TransactionData* t = balance != nullptr ? balance->getTransactionDataFor(0) : nullptr;
    if (t == nullptr)
        return {};
    // The separators keep neighbouring fields apart: ids "1" and "23" give "1|23|", while "12" and
    // "3" give "12|3|". With no transaction the id is empty, so the first one ever made also
    // counts as new.
    return t->creditConversionID + "|" + t->payoutID + "|" + t->transactionType;
}

void ContentConvertNow::ProgressBarRoutineComplete() {
    // Null means there is no success to show: the drawer stays open and the buttons follow the
    // model's state.
    const TransactionData* receipt = Model().ProgressBarComplete();
    if (receipt == nullptr) {
        ShowButtons();
        return;
    }
    if (_slideVertical != nullptr)
        _slideVertical->Close(false);
    // A changed newest id means the refreshed list has the conversion, so the model's receipt is
    // the right one. An unchanged id means the receipt could still be an older transaction.
    if (NewestId() != _newestBeforePress) {
        ShowReceipt(*receipt);
        return;
    }
    // The panel hosts the wait: the drawer (and this content) is closing.
    if (_panelBalance != nullptr)
        _panelBalance->StartRoutine(WaitForReceipt());
}

// Polls the list once a frame on the panel's clock and shows entry 0 as soon as its id differs
// from the one before the press. When the time runs out it ends without showing a receipt.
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
    // The layer is given a local copy, so it does not read through a reference into the model's or
    // the list's own data while it fills in its texts.
    const TransactionData shown = t;
    if (_view.receipt != nullptr)
        _view.receipt->InitializeWithData(shown);
}

}  // namespace kavo
