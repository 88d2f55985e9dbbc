#pragma once

#include "engine/core/Component.h"
#include "platform/ui/widgets/ISoftKeyboard.h"

namespace engine {
class RectTransform;
}

namespace kavo {

// A stand-in for the on-screen keyboard where there is none (the desktop, the gallery): a
// picture that slides up from the bottom edge when toggled and reports its height as a phone's
// keyboard would. On a device it removes itself at start, so it can never act there. The
// picture's rectangle is on its object or below it; it covers `screenShare` of the screen's
// height when fully open.
class KeyboardDummy final : public engine::Component, public ISoftKeyboard {
  public:
    KeyboardDummy(engine::RectTransform& picture, float screenShare, bool onDevice,
                  float speed = 1.0f);

    // Opens a closed keyboard, closes an open one (the K key of a developer build).
    void Toggle() { _targetOpen = !_targetOpen; }
    bool IsOpen() const { return _isOpen; }

    bool IsVisible() const override { return _open > 0.0f; }
    float ViewportHeight(bool includeInput) const override;

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::RectTransform& _image;
    float _screenShare;
    bool _onDevice;
    float _speed;  // full openings a second, times 4
    bool _isOpen = false;
    bool _targetOpen = false;
    float _open = 0.0f;  // 0 closed .. 1 open
};

}  // namespace kavo
