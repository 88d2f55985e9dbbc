#pragma once

#include "platform/ui/Panel.h"

namespace engine {
class Button;
}  // namespace engine

namespace kavo {

class PanelKit;
class SlideHorizontal;

// The tutorial that opens on the app's first launch: pages on earning, the pot, converting
// and withdrawing. It starts on its first page each time it opens; while a finger drags the
// pages the buttons wait.
class PanelHowItWorks : public Panel {
  public:
    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* buttonSkip = nullptr;
        engine::Button* buttonGetStarted = nullptr;
        SlideHorizontal* slideHorizontal = nullptr;
    };

    PanelTypes PanelType() const override { return PanelTypes::HowItWorks; }

    static PanelHowItWorks& Build(PanelKit& k);
    const View& GetView() const { return _view; }

    void Initialize(PanelManager* panelManager, const UISettings* settings,
                    PopUpManager* popUpManager) override;
    void Open(TransitionTypes type) override;
    void Close(TransitionTypes type) override;
    void UpdateBlockInteractions() override;

  private:
    View _view;
};

}  // namespace kavo
