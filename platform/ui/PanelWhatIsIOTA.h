#pragma once

#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "platform/ui/Panel.h"

namespace engine {
class Button;
}  // namespace engine

namespace kavo {

class Dot;
class InfoParticles;
class PanelKit;
class SlideHorizontal;

// The IOTA explainer: pages on the network, its coins and what the player does with them,
// over drifting crosses and rings. The first page's network is a set of connected dots; while
// the panel is active, a random dot pulses every LimitsPulseInterval seconds and passes the
// pulse on to its neighbours. The moon that bobs over the network leads back as skip does.
class PanelWhatIsIOTA : public Panel {
  public:
    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* buttonSkip = nullptr;
        engine::Button* buttonLearnMore = nullptr;
        engine::Button* buttonMoon = nullptr;
        SlideHorizontal* slideHorizontal = nullptr;
        std::vector<Dot*> dots;
        InfoParticles* particles = nullptr;
    };

    explicit PanelWhatIsIOTA(uint64_t seed) : _random(seed) {}
    PanelTypes PanelType() const override { return PanelTypes::WhatIsIOTA; }

    static PanelWhatIsIOTA& Build(PanelKit& k, uint64_t seed);
    const View& GetView() const { return _view; }
    int PulseIndex() const { return _pulseIndex; }

    void Initialize(PanelManager* panelManager, const UISettings* settings,
                    PopUpManager* popUpManager) override;
    void Open(TransitionTypes type) override;
    void OpenComplete() override;
    void Close(TransitionTypes type) override;
    // The panel's alpha, and that of the network's and the symbols' per-run materials.
    void SetFade(float alpha) override;
    void UpdateBlockInteractions() override;

  protected:
    void Update() override;

  private:
    float NextPulseDelay();

    View _view;
    engine::Random _random;
    float _pulseTimer = 0;
    int _pulseIndex = 0;
};

}  // namespace kavo
