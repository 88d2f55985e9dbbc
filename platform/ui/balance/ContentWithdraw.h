#pragma once

#include <memory>

#include "platform/account/CurrencyType.h"
#include "platform/economy/WithdrawModel.h"
#include "platform/ui/balance/Content.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace kavo {

class Layer;

// The base of the two withdraw drawers: the available balance, the address field (an IOTA
// address or the cash e-mail), the withdraw button and its receipt. The checks, the address
// confirmation and the payout come from its WithdrawModel (the withdrawal's controller); the
// content starts the shared progress bar once a payout was sent and shows the receipt when
// the bar ends after a success. Until then the withdraw button is hidden, so a payout is
// never asked for twice by impatient taps.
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
    };

    explicit ContentWithdraw(WithdrawModel::Links links);
    void SetView(const View& view) { _view = view; }
    const View& GetView() const { return _view; }
    WithdrawModel& Model() { return *_model; }
    // A fresh model over other links (another account); the old one's replies are dropped.
    void Relink(WithdrawModel::Links links);

    virtual CurrencyType CurCurrencyType() const = 0;
    // The withdraw button: the model checks what was typed and sends the payout.
    void ButtonPressedWithdraw();
    void ProgressBarRoutineComplete() override;
    // Refreshes the available balance.
    virtual void UpdateBalance() = 0;

  protected:
    virtual WithdrawModel::PressResult Press() = 0;
    void OnEnable() override;
    // The payout is on its way: the button hides and the bar runs.
    void BeginWaiting();

    View _view;
    std::unique_ptr<WithdrawModel> _model;
};

}  // namespace kavo
