#include "platform/ui/widgets/CutoutResize.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "platform/ui/widgets/IDisplayCutout.h"

namespace kavo {

CutoutResize::CutoutResize(const IDisplayCutout& cutout, bool expand)
    : _cutout(cutout), _expand(expand) {}

engine::Event<float>& CutoutResize::OnResizeRect() {
    static engine::Event<float> event;
    return event;
}

void CutoutResize::Awake() {
    _rect = &engine::RectTransform::Of(gameObject());
    for (engine::GameObject* o = &gameObject(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<engine::Canvas>() != nullptr) {
            _rectCanvas = &engine::RectTransform::Of(*o);
            break;
        }
    }
}

void CutoutResize::Start() {
    SetCutoutRect();
}

void CutoutResize::SetCutoutRect() {
    if (_rect == nullptr || _rectCanvas == nullptr)
        return;
    // Measured against the screen its canvas is drawn on, while the canvas is still there.
    auto* canvas = _rectCanvas->gameObject().GetComponent<engine::Canvas>();
    if (canvas == nullptr)
        return;
    _screenHeight = static_cast<int>(std::lround(canvas->Root().ScreenSize().y));
    _rectCanvasHeight = _rectCanvas->rect().height;
    const float h = _cutout.FirstCutoutHeightPixels();
    // No cutout, or nothing sensible to measure against: the rectangle keeps its top.
    if (!(h > 0.0f) || _screenHeight <= 0)
        return;
    OnResizeRect().Invoke(h);
    const float inset = _rectCanvasHeight * h / static_cast<float>(_screenHeight);
    // Applied once against the authored top, so a second call does not add it again.
    const engine::Vector2 top = _rect->offsetMax();
    const float authored = top.y + (_expand ? -_applied : _applied);
    _applied = inset;
    _rect->SetOffsetMax({top.x, authored + (_expand ? inset : -inset)});
}

}  // namespace kavo
