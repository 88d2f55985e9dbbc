#pragma once

#include <cstdint>

#include "platform/ui/Panel.h"

namespace engine {
class Button;
}  // namespace engine

namespace kavo {

class InfoParticles;
class PanelKit;
class SlideHorizontal;

// The tutorial that opens on the app's first launch: pages on earning, the pot, converting
// and withdrawing, over drifting crosses, rings and dollar signs. It starts on its first page
// each time it opens; while a finger drags the pages the buttons wait. The symbols rise while
// it is open and fade with it.
class PanelHowItWorks : public Panel {
  public:
    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* buttonSkip = nullptr;
        engine::Button* buttonGetStarted = nullptr;
        SlideHorizontal* slideHorizontal = nullptr;
        InfoParticles* particles = nullptr;
    };

    PanelTypes PanelType() const override { return PanelTypes::HowItWorks; }

    // `seed` scatters the drifting symbols.
    static PanelHowItWorks& Build(PanelKit& k, uint64_t seed = 1);
    const View& GetView() const { return _view; }

    void Initialize(PanelManager* panelManager, const UISettings* settings,
                    PopUpManager* popUpManager) override;
    void Open(TransitionTypes type) override;
    void Close(TransitionTypes type) override;
    // The panel's alpha, and that of the symbols' per-run materials.
    void SetFade(float alpha) override;
    void UpdateBlockInteractions() override;

  private:
    View _view;
};

}  // namespace kavo
