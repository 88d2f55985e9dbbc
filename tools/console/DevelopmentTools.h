#pragma once

#include <array>
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace kavo {
class CameraManager;
}

namespace devtools {

class Console;

// The console's host: it hands the console's layer to the platform's camera manager, keeps
// three spare buttons for experiments (labelled as unused until someone needs one), and opens
// or closes the console on a three-finger touch. Everything it points to belongs to the same
// scene and outlives it; the touch count comes from whoever reads the touch screen.
class DevelopmentTools final : public engine::Component {
  public:
    struct SpareButton {
        engine::Button* button = nullptr;
        engine::Text* text = nullptr;
        engine::Image* image = nullptr;
    };
    using TouchCount = std::function<int()>;

    DevelopmentTools(engine::Canvas& camera, Console& console, std::array<SpareButton, 3> buttons);

    // The platform's camera manager; null: the one in the scene, found when the tools wake
    // or start (the platform loads at the game's first start).
    void SetCameraManager(kavo::CameraManager* cameraManager) { _cameraManager = cameraManager; }
    // How many fingers are on the screen now.
    void SetTouchCount(TouchCount touchCount) { _touchCountNow = std::move(touchCount); }

  protected:
    void Awake() override;
    void Start() override;
    // Toggles the console when three or more fingers are down and fewer than three were in
    // the previous frame: a held touch toggles once, lifting one finger and putting it back
    // toggles again.
    void Update() override;

  private:
    void HandCamera();

    engine::Canvas& _camera;
    kavo::CameraManager* _cameraManager = nullptr;
    bool _cameraHanded = false;
    Console& _console;
    std::array<SpareButton, 3> _buttons;
    TouchCount _touchCountNow;
    float _touchCount = 0;
};

}  // namespace devtools
