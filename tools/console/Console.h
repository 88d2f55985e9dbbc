#pragma once

#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class RectTransform;
class Toggle;
}  // namespace engine

namespace devtools {

// The console window: it slides in from the top and back out, on the toggle key or a
// three-finger touch (DevelopmentTools), and its frame-rate switch shows or hides the
// frame-rate display. The window, the display and the switch belong to the same scene and
// outlive this component.
class Console final : public engine::Component {
  public:
    Console(engine::RectTransform& rectWindow, engine::GameObject& goFps, engine::Toggle& toggleFps,
            float slideDuration, engine::AnimationCurve slideCurve, std::string keyCodeToggle);

    // Opens a closed window and closes an open one, from wherever its slide has got to.
    void ToggleWindow();
    // The frame-rate switch changed: the display shows exactly when it is on.
    void TogglePressedFps(bool isOn);

    bool IsOpen() const { return _isOpen; }
    // How far the window is in, from 0 (out of sight) to 1 (fully in).
    float Percent() const { return _percent; }
    // SDL's name of the toggle key; whoever reads the keyboard calls ToggleWindow on it.
    const std::string& KeyCodeToggle() const { return _keyCodeToggle; }
    engine::RectTransform& Window() const { return _rectWindow; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine Slide();
    void Place();

    engine::RectTransform& _rectWindow;
    engine::GameObject& _goFps;
    engine::Toggle& _toggleFps;
    float _slideDuration;
    engine::AnimationCurve _slideCurve;
    std::string _keyCodeToggle;
    bool _isOpen = false;
    float _percent = 0;
    engine::RoutineHandle _slide{};
};

}  // namespace devtools
