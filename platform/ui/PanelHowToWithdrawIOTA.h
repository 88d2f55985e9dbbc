#pragma once

#include "platform/ui/Panel.h"

namespace engine {
class Button;
}  // namespace engine

namespace kavo {

class PanelKit;

// The wallet help: how to get an IOTA wallet, copy its address and withdraw to it, with
// buttons to the wallet's store page and web site.
class PanelHowToWithdrawIOTA : public Panel {
  public:
    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* buttonSkip = nullptr;
        engine::Button* buttonDownload = nullptr;
        engine::Button* buttonLearnMore = nullptr;
    };

    PanelTypes PanelType() const override { return PanelTypes::HowToWithdrawIOTA; }

    static PanelHowToWithdrawIOTA& Build(PanelKit& k);
    const View& GetView() const { return _view; }

    void OpenComplete() override;

  private:
    View _view;
};

}  // namespace kavo
