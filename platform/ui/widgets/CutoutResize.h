#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class RectTransform;
}

namespace kavo {

class IDisplayCutout;

// Keeps a panel's top clear of the display cutout: at start its rectangle's top edge moves
// down by the cutout's height (or, with `expand`, grows up into it), in canvas units. With no
// cutout nothing changes and nobody is told. The cutout source must outlive it.
class CutoutResize final : public engine::Component {
  public:
    CutoutResize(const IDisplayCutout& cutout, bool expand);

    // Raised with the cutout's height in pixels whenever a cutout is applied.
    static engine::Event<float>& OnResizeRect();

    // Applies the cutout now (also at start).
    void SetCutoutRect();
    // The last inset applied, in canvas units (0 without a cutout).
    float AppliedInset() const { return _applied; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    const IDisplayCutout& _cutout;
    bool _expand;
    engine::RectTransform* _rect = nullptr;
    engine::RectTransform* _rectCanvas = nullptr;
    int _screenHeight = 0;
    float _rectCanvasHeight = 0.0f;
    float _applied = 0.0f;
};

}  // namespace kavo
