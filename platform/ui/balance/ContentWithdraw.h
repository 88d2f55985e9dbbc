#pragma once

#include <memory>

#include "platform/account/CurrencyType.h"
#include "platform/ui/balance/Content.h"
#include "platform/ui/balance/WithdrawPlatformEvents.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace kavo {

class Layer;
class LayerConfirmWithdraw;

// The base of the two withdraw drawers: the available balance, the address field (an IOTA
// address or the cash e-mail), the withdraw button and its receipt. The checks, the address
// confirmation and the payout come from its controller (a WithdrawPlatformEvents) and its
// model; once a payout was sent the content shows what was asked (LayerConfirmWithdraw) and
// runs the shared progress bar, and when the bar ends after a success it shows the receipt.
// Until then the withdraw button is hidden, so a payout is never asked for twice by impatient
// taps. The content owns its controller, which borrows the content back.
class ContentWithdraw : public Content {
  public:
    struct View {
        engine::Text* available = nullptr;
        engine::InputField* address = nullptr;
        engine::InputField* amount = nullptr;  // IOTA only
        engine::Text* minimum = nullptr;       // IOTA only
        engine::Button* withdraw = nullptr;
        engine::Button* max = nullptr;  // IOTA only
        Layer* receipt = nullptr;
        LayerConfirmWithdraw* confirm = nullptr;  // shared by both drawers
    };

    void SetView(const View& view) { _view = view; }
    const View& GetView() const { return _view; }
    WithdrawPlatformEvents& Events() { return *_withdrawPlatformEvents; }
    WithdrawModel& Model() { return _withdrawPlatformEvents->Model(); }
    // A fresh model over other links (another account); the old one's replies are dropped.
    void Relink(WithdrawModel::Links links) { _withdrawPlatformEvents->Relink(std::move(links)); }

    virtual CurrencyType CurCurrencyType() const = 0;
    // The withdraw button: the controller checks what was typed and sends the payout.
    void ButtonPressedWithdraw() { _withdrawPlatformEvents->ButtonPressedWithdraw(); }
    // The payout is on its way: what was asked shows, the button hides and the bar runs.
    void BeginWaiting();
    void ProgressBarRoutineComplete() override;
    // Refreshes the available balance.
    virtual void UpdateBalance() = 0;

  protected:
    // Set by the derived drawer with its own controller.
    void SetEvents(std::unique_ptr<WithdrawPlatformEvents> events) {
        _withdrawPlatformEvents = std::move(events);
    }
    void OnEnable() override;
    void HideConfirm();

    View _view;

  private:
    std::unique_ptr<WithdrawPlatformEvents> _withdrawPlatformEvents;
};

}  // namespace kavo
