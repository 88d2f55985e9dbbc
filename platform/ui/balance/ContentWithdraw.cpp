/*
 * Carries a sent payout from the hidden button to its receipt, for both withdraw drawers.
 * BeginWaiting shows what was asked and starts the bar; ProgressBarRoutineComplete replaces that
 * with the outcome and gives the button back. What differs by currency, the balance and the
 * address field, is left to the derived drawers.
 */
#include "platform/ui/balance/ContentWithdraw.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/ui/IUIAnalytics.h"
#include "platform/ui/Layer.h"
#include "platform/ui/balance/LayerConfirmWithdraw.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/widgets/SlideVertical.h"

namespace kavo {

void ContentWithdraw::BeginWaiting() {
    if (_panelBalance != nullptr) {
        if (IUIAnalytics* a = _panelBalance->Analytics())
            a->RecordFirstWithdrawal(CurCurrencyType() == CurrencyType::IOTA);
    }
    if (_view.withdraw != nullptr)
        _view.withdraw->gameObject().SetActive(false);
    if (_view.confirm != nullptr)
        _view.confirm->InitializeWithData(Model().RequestedPayout());
    StartProgressBar();
}

void ContentWithdraw::HideConfirm() {
    if (_view.confirm != nullptr)
        _view.confirm->gameObject().SetActive(false);
}

void ContentWithdraw::OnEnable() {
    // The button returns on opening unless a bar is still running for a payout.
    if (_view.withdraw != nullptr)
        _view.withdraw->gameObject().SetActive(!ProgressBarRunning());
    UpdateBalance();
}

void ContentWithdraw::ProgressBarRoutineComplete() {
    // The outcome takes the place of what was asked.
    HideConfirm();
    std::optional<TransactionData> receipt = Model().ProgressBarComplete();
    // Without a receipt the drawer stays open, so the user can correct the entry and withdraw
    // again.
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
