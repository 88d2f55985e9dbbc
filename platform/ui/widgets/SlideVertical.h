#pragma once

#include "platform/ui/widgets/Slide.h"

namespace kavo {

// A drawer that rises from the bottom of its panel. Closed (target 0) it sits at 0, or shows
// just its header when the header stays visible; open (target 1) at its own height. Released
// after an upward drag, or flung past the header's height, it opens; after a downward drag it
// closes. A drawer without a visible header hides once closed. The header (optional) is below
// the content and must outlive it.
class SlideVertical final : public Slide {
  public:
    SlideVertical(bool headerRemainsVisible, engine::RectTransform* header);

    void Initialize(const UISettings& settings) override;
    void EndDrag(const engine::PointerEventData& e) override;
    void Open(bool immediate);
    void Close(bool immediate);
    // Recomputes the targets and puts the content on the current one.
    void UpdateTargetPositions();
    // The header was tapped: opens a closed drawer, closes an open one.
    void ButtonPressedHeader();
    void ButtonPressedClose();

    bool IsOpenTarget() const { return _targetIndex == 1; }

  protected:
    float DistanceReference() const override;
    float FullDuration() const override;
    const engine::AnimationCurve& Curve() const override;
    void SlideComplete() override;
    void OnEnable() override;

  private:
    float HeaderHeight() const;
    void SlideTo(int index);

    bool _headerRemainsVisible;
    engine::RectTransform* _rectTransformHeader;
};

}  // namespace kavo
