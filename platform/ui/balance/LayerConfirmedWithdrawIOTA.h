#pragma once

#include <string>

#include "platform/ui/Layer.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavo {

class PanelBalance;

// The receipt of an IOTA payout: amount, date, address, the ledger message (a link once the
// back end has one, else "pending") and its status, which agrees with the message: confirmed
// only once the ledger has taken it, in progress until then, or failed. The receipt shows the
// transaction as it was when opened.
class LayerConfirmedWithdrawIOTA final : public Layer {
  public:
    struct View {
        engine::Text* amount = nullptr;
        engine::Text* date = nullptr;
        engine::Text* address = nullptr;
        engine::Text* messageID = nullptr;
        engine::Button* messageButton = nullptr;
        engine::Text* statusConfirmed = nullptr;
        engine::Text* statusInProgress = nullptr;
        engine::Text* statusFailed = nullptr;
        engine::Button* close = nullptr;
    };
    explicit LayerConfirmedWithdrawIOTA(PanelBalance& panel) : _panel(panel) {}
    void SetView(const View& view) { _view = view; }
    const View& GetView() const { return _view; }
    void InitializeWithData(const TransactionData& t) override;
    // Opens the ledger message in the browser when there is one.
    void ButtonPressedMessageID();
    const std::string& MessageUrl() const { return _iotaMessageUrl; }

  private:
    PanelBalance& _panel;
    View _view;
    std::string _iotaMessageUrl;
};

}  // namespace kavo
