#pragma once

#include <memory>

#include "platform/economy/WithdrawModel.h"
#include "platform/ui/balance/LayerPlatformEvents.h"

namespace kavo {

class ContentWithdraw;

// The base of the withdraw drawers' controllers: it owns the withdrawal's model (the checks
// of what was typed, the address confirmation, the payout and its reply), shows the pop-ups
// it asks for and the new address's confirmation, and starts the content's wait once a
// payout was sent. The IOTA and cash controllers read their own fields for a press.
//
// The panel and the content are borrowed and outlive the controller.
class WithdrawPlatformEvents : public LayerPlatformEvents {
  public:
    // The links are copied; their pop-up and confirmation hooks become this controller's.
    WithdrawPlatformEvents(PanelBalance& panel, ContentWithdraw& content,
                           WithdrawModel::Links links);

    WithdrawModel& Model() { return *_model; }
    const WithdrawModel& Model() const { return *_model; }
    // A fresh model over other links (another account); the old one's replies are dropped.
    void Relink(WithdrawModel::Links links);

    // The withdraw button's tap (nothing while the content is blocked or waiting).
    void ButtonPressedWithdraw();
    // The back end refused the payout of an unverified account: the pop-up whose first
    // button leads to the e-mail's verification.
    void OnUnVerifiedWithdrawAttempt(const MoneyPopUp& popUp);
    void ShowPopUp(const MoneyPopUp& popUp, std::function<void()> onButton) override;

  protected:
    // What the content's fields ask for; the model decides.
    virtual WithdrawModel::PressResult Press() = 0;

    ContentWithdraw& _content;

  private:
    WithdrawModel::Links WithHooks(WithdrawModel::Links links);

    std::unique_ptr<WithdrawModel> _model;
};

}  // namespace kavo
