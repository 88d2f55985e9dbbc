#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace kavo {

class ComingSoonMusic;

// The coming-soon scene: a night over neon hills where the moon rises and the stars come out.
// It runs only while its object is active (the coming-soon panel makes it active when it opens
// and inactive once it has closed). Each time it becomes active the moon starts hidden and the
// mask covers the scene; the panel's slide wipes the mask off as it slides in and back on as
// it slides out, and the music (when there is any) follows the slide. The hills drift towards
// a slowly wandering target, smoothed, as a camera following it would see them.
class Soon final : public engine::Component {
  public:
    static constexpr float MAX_VOLUME = 0.6f;

    struct Parts {
        engine::RectTransform* moon = nullptr;  // its width grows as the moon rises
        engine::Image* mask = nullptr;          // the full-scene wipe
        engine::RectTransform* hills = nullptr;
        std::vector<engine::Image*> stars;
        ComingSoonMusic* music = nullptr;  // may be null
    };

    explicit Soon(Parts parts) : _parts(std::move(parts)) {}

    // `percent` of the slide, clamped to [0, 1], in (`isOpen`) or out.
    void SetTransitionPercent(float percent, bool isOpen);
    bool IsComplete() const { return _isComplete; }
    // Jumps to the end of the rise: the moon up, every star out (for pictures of the scene).
    void Finish();
    float MoonWidth() const;
    const Parts& GetParts() const { return _parts; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    engine::Routine Animate();

    Parts _parts;
    float _moonWidth = 0;  // the moon's full width
    engine::Vector2 _hillsHome{};
    engine::Vector2 _hillsVelocity{};
    float _smoothVelocity = 0.8f;  // seconds the hills take to catch up
    bool _isComplete = false;
};

}  // namespace kavo
