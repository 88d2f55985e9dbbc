/*
 * Works from the panel width: UpdateTargets turns it into one target per page, and PageAt turns a
 * content position back into a page. Update refreshes targets and dots each frame without moving
 * the content; a release, a tap or ShowPage sets _targetIndex and goes through StartSlide, which
 * refreshes the targets once more.
 */
#include "platform/ui/widgets/SlideHorizontal.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "platform/ui/widgets/UISettings.h"

namespace kavo {

SlideHorizontal::SlideHorizontal(std::vector<engine::RectTransform*> pages,
                                 std::vector<engine::Graphic*> pageDots)
    : _pages(std::move(pages)), _pageDots(std::move(pageDots)) {}

void SlideHorizontal::Initialize(const UISettings& settings) {
    // The base finds the panel whose width UpdateTargets reads, and Reset needs the targets.
    Slide::Initialize(settings);
    UpdateTargets();
    Reset();
}

void SlideHorizontal::UpdateTargets() {
    const float w = Panel().Size().x;
    _targetPositions.clear();
    // Three pages on a panel 400 wide give 0, -400 and -800; with no pages one target at 0
    // remains.
    for (size_t i = 0; i < std::max<size_t>(_pages.size(), 1); ++i)
        _targetPositions.push_back({-static_cast<float>(i) * w, 0.0f});
}

void SlideHorizontal::Reset() {
    StopSlide();
    _targetIndex = 0;
    if (!_targetPositions.empty())
        SetPosition(_targetPositions.front());
    _closestPageIndex = 0;
}

// On a panel 400 wide, -600 is 1.5 and gives page 2, -200 is 0.5 and gives page 0; the sign of x
// is ignored.
int SlideHorizontal::PageAt(float x, float panelWidth, size_t pages) {
    if (pages == 0 || !(panelWidth > 0.0f) || !std::isfinite(x))
        return 0;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const float page = std::nearbyint(std::fabs(x) / panelWidth);
    return static_cast<int>(std::clamp(page, 0.0f, static_cast<float>(pages - 1)));
}

void SlideHorizontal::Update() {
    if (_settings == nullptr || _rectTransform == nullptr)
        return;
    // The panel may change its width (a window resized, a first layout): drags are held
    // between the targets of the width in use.
    UpdateTargets();
    _closestPageIndex = PageAt(Position().x, Panel().Size().x, _pages.size());
    for (size_t i = 0; i < _pageDots.size(); ++i) {
        engine::Graphic* dot = _pageDots[i];
        if (dot == nullptr)
            continue;
        const engine::Color c = static_cast<int>(i) == _closestPageIndex
                                    ? _settings->ColorPageDotActive
                                    : _settings->ColorPageDotInactive;
        // Takes the colour from the settings but the alpha from the dot itself.
        dot->SetColor(c.WithAlpha(dot->color().a));
    }
}

void SlideHorizontal::EndDrag(const engine::PointerEventData&) {
    if (!FinishDrag())
        return;
    // At x = -150, a last move of -20 in 0.02 seconds with a scaler of 0.1 projects to -250.
    const float dt = FrameTime();
    const float x = Position().x;
    // Before the first frame there is no speed to project.
    const float projected =
        dt > 0.0f ? x + _dragDelta.x / dt * _settings->SlideDragReleaseScaler : x;
    const int last = static_cast<int>(_pages.size()) - 1;
    // PageAt drops the sign, so a fling past the first page is cut to 0 here; otherwise it would
    // count as a page further on.
    int page = PageAt(std::min(projected, 0.0f), Panel().Size().x, _pages.size());
    page = std::clamp(page, 0, std::max(last, 0));
    page = std::clamp(page, _targetIndex - 1, _targetIndex + 1);  // a fling moves one page
    page = std::clamp(page, 0, std::max(last, 0));
    _targetIndex = page;
    StartSlide();
}

void SlideHorizontal::StartSlide() {
    UpdateTargets();
    Slide::StartSlide();
}

void SlideHorizontal::Tap() {
    // The cast to int makes the last index -1 for no pages, so this returns.
    if (IsDragging() || IsInteractionBlocked() ||
        _targetIndex >= static_cast<int>(_pages.size()) - 1)
        return;
    ++_targetIndex;
    StartSlide();
}

void SlideHorizontal::ShowPage(int index) {
    _targetIndex = std::clamp(index, 0, std::max(static_cast<int>(_pages.size()) - 1, 0));
    StartSlide();
}

float SlideHorizontal::DistanceReference() const {
    return Panel().Size().x;
}

float SlideHorizontal::FullDuration() const {
    return _settings->SlideHorizontalDuration;
}

const engine::AnimationCurve& SlideHorizontal::Curve() const {
    return _settings->CurveEaseOut;
}

}  // namespace kavo
