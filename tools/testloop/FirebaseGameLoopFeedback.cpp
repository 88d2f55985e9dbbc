/*
 * Shows a fading dot at a screen point. Create builds a canvas, a dot and its image, and attaches
 * the component; ShowAt moves the dot and stores the current time, from which Alpha works out the
 * opacity that LateUpdate writes into the image. The stored time is the sole state of the fade, so
 * a new ShowAt in the middle of one simply starts it again.
 */
#include "tools/testloop/FirebaseGameLoopFeedback.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"

namespace devtools {

namespace {
// Above the platform's screens and the developer console.
constexpr int kMarkerSortingOrder = 30000;
}  // namespace

FirebaseGameLoopFeedback& FirebaseGameLoopFeedback::Create(engine::Scene& scene, engine::UIRoot& ui,
                                                           engine::AnimationCurve curve,
                                                           float duration, float diameter) {
    auto& canvasRt = engine::RectTransform::Create(scene, "TestLoopMarkerCanvas");
    auto& canvas = canvasRt.gameObject().AddComponent<engine::Canvas>(ui);
    canvas.SetSortingOrder(kMarkerSortingOrder);
    // No raycaster: the marker's canvas never receives the taps it shows.
    auto& dot = engine::RectTransform::Create(scene, "TestLoopMarker", &canvasRt);
    dot.SetSizeDelta({diameter, diameter});
    auto& image = dot.gameObject().AddComponent<engine::Image>();
    image.SetSprite(engine::ProceduralSprites::Circle(static_cast<int>(diameter)));
    image.SetRaycastTarget(false);
    return dot.gameObject().AddComponent<FirebaseGameLoopFeedback>(image, std::move(curve),
                                                                   duration);
}

void FirebaseGameLoopFeedback::Awake() {
    // One duration in the past: the marker starts at the end of its curve.
    _showTime = Time().time - _duration;
    // Applied at once, so the image has its end-of-curve alpha without waiting for the next
    // LateUpdate.
    LateUpdate();
}

void FirebaseGameLoopFeedback::ShowAt(engine::Vector2 screen) {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    // The dot's position is local to its parent, so the screen point is converted through the
    // parent's rectangle. Without one, the screen coordinates are used as they are.
    auto* parent = rt != nullptr && rt->gameObject().Parent() != nullptr
                       ? rt->gameObject().Parent()->GetComponent<engine::RectTransform>()
                       : nullptr;
    if (rt != nullptr) {
        engine::Vector3 local{screen.x, screen.y, 0};
        if (parent != nullptr)
            local = parent->InverseTransformPoint({screen.x, screen.y, 0});
        local.z = 0;
        rt->SetLocalPosition(local);
    }
    _showTime = Time().time;
    LateUpdate();
}

float FirebaseGameLoopFeedback::Alpha() const {
    const double elapsed = Time().time - _showTime;
    // A quarter of a second into a half-second duration gives 0.5. A duration of zero or less
    // counts as finished, which also avoids the division.
    const float p =
        _duration > 0 ? std::clamp(static_cast<float>(elapsed / _duration), 0.0f, 1.0f) : 1.0f;
    // A curve may overshoot its end values, so its result is clamped to a valid alpha.
    return std::clamp(_curve.Evaluate(p), 0.0f, 1.0f);
}

void FirebaseGameLoopFeedback::LateUpdate() {
    _image.SetColor({1, 1, 1, Alpha()});
}

}  // namespace devtools
