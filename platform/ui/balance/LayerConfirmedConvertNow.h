#pragma once

#include "platform/ui/Layer.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavo {

class PanelBalance;

// The receipt of a conversion: tokens given, what they became, the rate and the date. It
// opens after a conversion and from a conversion row of the list; its close button hides it.
class LayerConfirmedConvertNow final : public Layer {
  public:
    struct View {
        engine::Text* tokens = nullptr;
        engine::Text* earnings = nullptr;
        engine::Text* date = nullptr;
        engine::Text* rate = nullptr;
        engine::Button* close = nullptr;
    };
    // The panel (for the culture) must outlive the layer.
    explicit LayerConfirmedConvertNow(PanelBalance& panel) : _panel(panel) {}
    void SetView(const View& view) { _view = view; }
    const View& GetView() const { return _view; }
    void InitializeWithData(const TransactionData& t) override;

  private:
    PanelBalance& _panel;
    View _view;
};

}  // namespace kavo
