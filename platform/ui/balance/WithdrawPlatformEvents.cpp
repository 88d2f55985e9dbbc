/*
 * Carries a withdrawal between the content, the model and the pop-ups. A tap passes the content's
 * guards, goes through the derived class's Press(), and starts the wait only when the model
 * reports Sent. The model calls back through hooks that WithHooks() sets in its links before it is
 * built, so both the constructor and Relink() go through that method.
 */
#include "platform/ui/balance/WithdrawPlatformEvents.h"

#include <string>

#include "platform/ui/PanelManager.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/balance/ContentWithdraw.h"
#include "platform/ui/balance/PanelBalance.h"
#include "platform/ui/widgets/SlideVertical.h"

namespace kavo {

WithdrawPlatformEvents::WithdrawPlatformEvents(PanelBalance& panel, ContentWithdraw& content,
                                               WithdrawModel::Links links)
    : LayerPlatformEvents(panel),
      _content(content),
      _model(std::make_unique<WithdrawModel>(WithHooks(std::move(links)))) {}

// Replaces both hooks, whatever the caller had set. They capture this, so the returned links must
// not be used after the controller is gone.
WithdrawModel::Links WithdrawPlatformEvents::WithHooks(WithdrawModel::Links links) {
    links.showPopUp = [this](const MoneyPopUp& popUp, std::function<void()> onButton) {
        ShowPopUp(popUp, std::move(onButton));
    };
    // A confirmed new address is stored and then paid to: that payout starts the wait too.
    links.confirmAddress = [this](const std::string& lines, const std::string& term,
                                  std::function<void()> onConfirm) {
        PopUpManager* pm = _panel.PopUps();
        // Without a pop-up manager the request ends here: onConfirm does not run and no wait
        // starts.
        if (pm == nullptr)
            return;
        pm->OpenPopUpConfirmWithdrawAddress(lines, term, [this, onConfirm = std::move(onConfirm)] {
            if (onConfirm)
                onConfirm();
            // Confirming need not end in a payout, so the model is asked after onConfirm has run.
            if (_model->InFlight())
                _content.BeginWaiting();
        });
    };
    return links;
}

void WithdrawPlatformEvents::Relink(WithdrawModel::Links links) {
    _model = std::make_unique<WithdrawModel>(WithHooks(std::move(links)));
}

void WithdrawPlatformEvents::ButtonPressedWithdraw() {
    // A second tap during the wait stops here, before the model is asked again.
    if (_content.IsInteractionBlocked() || _content.ProgressBarRunning())
        return;
    if (Press() == WithdrawModel::PressResult::Sent)
        _content.BeginWaiting();
}

void WithdrawPlatformEvents::ShowPopUp(const MoneyPopUp& popUp, std::function<void()> onButton) {
    // This type gets its own two-button pop-up, and onButton is dropped for it.
    if (popUp.type == POPUP_TYPE::UNVERIFIED_WITHDRAW) {
        OnUnVerifiedWithdrawAttempt(popUp);
        return;
    }
    LayerPlatformEvents::ShowPopUp(popUp, std::move(onButton));
}

void WithdrawPlatformEvents::OnUnVerifiedWithdrawAttempt(const MoneyPopUp& popUp) {
    PopUpManager* pm = _panel.PopUps();
    if (pm == nullptr)
        return;
    // The handler captures the panel, not this, so it does not need the controller to exist when
    // the button is pressed.
    PanelBalance* panel = &_panel;
    pm->OpenPopUpTwoButton(
        popUp.type, popUp.messageTerm, popUp.buttonTerm.empty() ? "ok_btn" : popUp.buttonTerm,
        [panel](const std::string&) {
            if (SlideVertical* drawer = panel->GetView().drawer)
                drawer->Close(false);
            if (PanelManager* manager = panel->Manager()) {
                manager->OpenPanel(PanelTypes::VerifyEmail, TransitionTypes::Left);
                manager->ClosePanel(PanelTypes::Balance, TransitionTypes::Left);
            }
        },
        nullptr);
}

}  // namespace kavo
