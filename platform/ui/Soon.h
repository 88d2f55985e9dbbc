#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "platform/ui/SoonCamera.h"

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
// it slides out, and the music (when there is any) follows the slide. While the moon rises a
// perspective camera glides from a low, turned pose to the rest pose, and the hills, stars
// and moon, at their own depths, move with it; once the rise has ended and the camera has
// settled nothing changes any more, so the still scene costs no drawing.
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

    explicit Soon(Parts parts);

    // `percent` of the slide, clamped to [0, 1], in (`isOpen`) or out.
    void SetTransitionPercent(float percent, bool isOpen);
    bool IsComplete() const { return _isComplete; }
    // Jumps to the end of the rise: the moon up, every star out (for pictures of the scene).
    void Finish();
    float MoonWidth() const;
    // Whether the camera has come to rest (after the rise): the scene stays still.
    bool CameraSettled() const { return _cameraSettled; }
    const Parts& GetParts() const { return _parts; }
    // The music, once it is decoded (the audio device may open after the scene is built).
    void SetMusic(ComingSoonMusic* music) { _parts.music = music; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    // A picture of the scene at its depth, and where it is laid out.
    struct Layer {
        engine::RectTransform* rect = nullptr;
        float depth = 0;
        engine::Vector2 home{};
    };

    engine::Routine Animate();
    // Places every layer where the camera sees it.
    void ApplyCamera();

    Parts _parts;
    float _moonWidth = 0;  // the moon's full width
    std::vector<Layer> _layers;
    float _smoothVelocity = 0.8f;  // seconds the camera takes to catch up with its target
    float _smoothRotation = 2.5f;  // share per second of the way the view turns
    // The camera's targets, animated with the rise from the initial positions to the rest
    // pose, where the scene shows as laid out.
    engine::Vector3 _targetMove{};
    engine::Vector3 _targetLook{};
    engine::Vector3 _initialPositionMove{};
    engine::Vector3 _initialPositionLook{};
    SoonCamera _camera;
    bool _cameraSettled = false;
    bool _isComplete = false;
};

}  // namespace kavo
