#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class Scene;
class UIRoot;
}  // namespace engine

namespace devtools {

// The marker that shows where a synthetic tap or drag of the test loop lands: a white dot
// whose alpha follows the curve over its duration from the moment it was last shown. It
// starts at the end of its curve and catches no touches, so it never takes a tap itself.
class FirebaseGameLoopFeedback : public engine::Component {
  public:
    // Borrows the dot's image (on this component's object), which lives as long as it.
    FirebaseGameLoopFeedback(engine::Image& image, engine::AnimationCurve curve, float duration)
        : _image(image), _curve(std::move(curve)), _duration(duration) {}

    // A marker on a canvas of its own above everything, under `parent` (a root when null).
    static FirebaseGameLoopFeedback& Create(engine::Scene& scene, engine::UIRoot& ui,
                                            engine::AnimationCurve curve, float duration,
                                            float diameter);

    // Moves the marker to a screen point and restarts its curve.
    void ShowAt(engine::Vector2 screen);
    float Alpha() const;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Image& _image;
    engine::AnimationCurve _curve;
    float _duration;
    double _showTime = 0.0;
};

}  // namespace devtools
