#pragma once

#include "platform/ui/Layer.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavo {

class PanelBalance;

// The receipt of a cash payout: the fixed amount, the date and the e-mail it goes to.
class LayerConfirmedWithdrawUSD final : public Layer {
  public:
    struct View {
        engine::Text* amount = nullptr;
        engine::Text* date = nullptr;
        engine::Text* address = nullptr;
        engine::Button* close = nullptr;
    };
    explicit LayerConfirmedWithdrawUSD(PanelBalance& panel) : _panel(panel) {}
    void SetView(const View& view) { _view = view; }
    const View& GetView() const { return _view; }
    void InitializeWithData(const TransactionData& t) override;

  private:
    PanelBalance& _panel;
    View _view;
};

}  // namespace kavo
