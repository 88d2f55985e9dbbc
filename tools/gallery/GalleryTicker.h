#pragma once

#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gallery {

using namespace engine;  // the gallery shows the engine's widgets

// Drives the gallery's live values: the progress bar, the ad countdown ring, the busy
// button's spinner. Every reference is a widget of the gallery that lives as long as it.
class GalleryTicker final : public Component {
  public:
    RectTransform* barFill = nullptr;  // stretched from the left of its track
    Text* barLabel = nullptr;
    Image* ring = nullptr;  // radial fill
    Text* ringLabel = nullptr;
    Button* busyButton = nullptr;
    GameObject* busyLabel = nullptr;
    GameObject* busySpinner = nullptr;

    // Shows the busy button's spinner for a while.
    void StartBusy() { busyUntil_ = Time().time + 2.5; }
    // Holds every animation still at `seconds` into its cycle (screenshots).
    void Freeze(double seconds) { frozenAt_ = seconds; }

  protected:
    void Update() override {
        const double t = frozenAt_ >= 0.0 ? frozenAt_ : Time().time;
        if (barFill != nullptr) {
            const float p = 0.15f + 0.8f * static_cast<float>(0.5 - 0.5 * std::cos(t * 0.6));
            barFill->SetAnchorMax({p, 1.0f});
            if (barLabel != nullptr)
                barLabel->SetText(std::to_string(static_cast<int>(std::lround(p * 100))) + "%");
        }
        if (ring != nullptr) {
            const double cycle = 3.0;
            const double left = cycle - std::fmod(t, cycle);
            ring->SetFillAmount(static_cast<float>(left / cycle));
            if (ringLabel != nullptr)
                ringLabel->SetText(std::to_string(std::max(1, static_cast<int>(std::ceil(left)))));
        }
        const bool busy = Time().time < busyUntil_;
        if (busyButton != nullptr)
            busyButton->SetInteractable(!busy);
        if (busyLabel != nullptr)
            busyLabel->SetActive(!busy);
        if (busySpinner != nullptr)
            busySpinner->SetActive(busy);
    }

  private:
    double busyUntil_ = -1.0;
    double frozenAt_ = -1.0;
};

}  // namespace gallery
