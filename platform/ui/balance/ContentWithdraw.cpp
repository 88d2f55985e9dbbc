#include "platform/ui/balance/ContentWithdraw.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/ui/IUIAnalytics.h"
#include "platform/ui/Layer.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/widgets/SlideVertical.h"

namespace kavo {

ContentWithdraw::ContentWithdraw(WithdrawModel::Links links) {
    Relink(std::move(links));
}

void ContentWithdraw::Relink(WithdrawModel::Links links) {
    // A confirmed new address is stored and then paid to: that payout runs the bar too.
    if (auto confirm = links.confirmAddress) {
        links.confirmAddress = [this, confirm](const std::string& lines, const std::string& term,
                                               std::function<void()> onConfirm) {
            confirm(lines, term, [this, onConfirm] {
                if (onConfirm)
                    onConfirm();
                if (_model->InFlight())
                    BeginWaiting();
            });
        };
    }
    _model = std::make_unique<WithdrawModel>(std::move(links));
}

void ContentWithdraw::BeginWaiting() {
    if (_panelBalance != nullptr) {
        if (IUIAnalytics* a = _panelBalance->Analytics())
            a->RecordFirstWithdrawal(CurCurrencyType() == CurrencyType::IOTA);
    }
    if (_view.withdraw != nullptr)
        _view.withdraw->gameObject().SetActive(false);
    StartProgressBar();
}

void ContentWithdraw::OnEnable() {
    if (_view.withdraw != nullptr)
        _view.withdraw->gameObject().SetActive(!ProgressBarRunning());
    UpdateBalance();
}

void ContentWithdraw::ButtonPressedWithdraw() {
    if (IsInteractionBlocked() || ProgressBarRunning())
        return;
    if (Press() == WithdrawModel::PressResult::Sent)
        BeginWaiting();
}

void ContentWithdraw::ProgressBarRoutineComplete() {
    std::optional<TransactionData> receipt = _model->ProgressBarComplete();
    if (receipt) {
        if (_slideVertical != nullptr)
            _slideVertical->Close(false);
        if (_view.receipt != nullptr)
            _view.receipt->InitializeWithData(*receipt);
    }
    if (_view.withdraw != nullptr)
        _view.withdraw->gameObject().SetActive(true);
    UpdateBalance();
}

}  // namespace kavo
