#pragma once

#include "platform/ui/Layer.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavo {

class PanelBalance;

// The confirmation of a payout on its way: shown as soon as the withdrawal was sent, with
// what was asked (the amount and where it goes), until its receipt or the reason it failed
// takes its place. Its only action is its close button; closing it stops nothing.
class LayerConfirmWithdraw final : public Layer {
  public:
    struct View {
        engine::Text* amount = nullptr;
        engine::Text* address = nullptr;
        engine::Button* close = nullptr;
    };
    // The panel (for the culture) is borrowed and outlives the layer.
    explicit LayerConfirmWithdraw(PanelBalance& panel) : _panel(panel) {}
    void SetView(const View& view) { _view = view; }
    const View& GetView() const { return _view; }
    // `t` is the payout as it was asked for: its currency, amount and destination.
    void InitializeWithData(const TransactionData& t) override;

  private:
    PanelBalance& _panel;
    View _view;
};

}  // namespace kavo
