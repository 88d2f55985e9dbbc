#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class UIRoot;

// How a canvas fits its reference resolution to the window.
enum class ScreenMatchMode : uint8_t {
    // The whole reference area stays visible; the canvas grows along the longer side.
    Expand,
    // The reference area covers the window; parts of it may fall outside.
    Shrink,
    // A logarithmic blend between matching the width (0) and the height (1).
    MatchWidthOrHeight,
};

// The root of one UI tree, drawn over the screen. Its object's RectTransform is driven by the
// canvas: it covers the window, in UI units of the reference resolution (1080 x 1920 portrait
// by default) scaled to the window. Canvases draw in order of their sorting order (then of
// creation); later ones on top. The canvas registers with its UIRoot while enabled; the root
// must outlive it.
class Canvas final : public Component {
  public:
    explicit Canvas(UIRoot& root) : root_(root) {}

    UIRoot& Root() const { return root_; }

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    Vector2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r);
    ScreenMatchMode matchMode() const { return mode_; }
    void SetMatchMode(ScreenMatchMode mode, float matchWidthOrHeight = 0.5f);

    // Screen pixels per UI unit for the current window.
    float scaleFactor() const;
    // Screen pixels per UI unit for a window size; the rule the canvas uses.
    static float ComputeScaleFactor(Vector2 screen, Vector2 reference, ScreenMatchMode mode,
                                    float match);

    RectTransform& rectTransform() const;
    // Re-fits the root rectangle to the root's screen size (the root calls it on a resize).
    void ApplyScreenSize();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    UIRoot& root_;
    int sortingOrder_ = 0;
    Vector2 reference_{1080.0f, 1920.0f};
    ScreenMatchMode mode_ = ScreenMatchMode::Expand;
    float match_ = 0.5f;
};

}  // namespace engine
