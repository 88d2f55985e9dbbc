#pragma once

#include <vector>

#include "platform/ui/widgets/Slide.h"

namespace engine {
class Graphic;
}

namespace kavo {

// Pages side by side that a finger drags and flings one at a time, with a row of page dots
// that marks the page nearest the view. Page i sits at -i panel widths. A fling projects the
// release speed forward (SlideDragReleaseScaler) but never moves more than one page. The
// pages and the dots are below the content; they must outlive it.
class SlideHorizontal final : public Slide {
  public:
    SlideHorizontal(std::vector<engine::RectTransform*> pages,
                    std::vector<engine::Graphic*> pageDots);

    void Initialize(const UISettings& settings) override;
    void StartSlide() override;
    void EndDrag(const engine::PointerEventData& e) override;
    // Back to the first page, at once.
    void Reset();
    // The next page, unless dragging, blocked or on the last page.
    void Tap();
    // Slides to page `index` (clamped).
    void ShowPage(int index);

    int ClosestPageIndex() const { return _closestPageIndex; }
    size_t PageCount() const { return _pages.size(); }
    // The page nearest to a content position x, halves going to the even neighbour.
    static int PageAt(float x, float panelWidth, size_t pages);

  protected:
    float DistanceReference() const override;
    float FullDuration() const override;
    const engine::AnimationCurve& Curve() const override;
    void Update() override;

  private:
    void UpdateTargets();

    std::vector<engine::RectTransform*> _pages;
    std::vector<engine::Graphic*> _pageDots;
    int _closestPageIndex = 0;
};

}  // namespace kavo
