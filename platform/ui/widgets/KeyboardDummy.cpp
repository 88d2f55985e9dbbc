#include "platform/ui/widgets/KeyboardDummy.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace kavo {

namespace {
// The input line above a phone's keyboard, as a share of the keyboard's own height.
constexpr float kInputLineShare = 0.12f;
}  // namespace

KeyboardDummy::KeyboardDummy(engine::RectTransform& picture, float screenShare, bool onDevice,
                             float speed)
    : _image(picture),
      _screenShare(std::clamp(screenShare, 0.0f, 1.0f)),
      _onDevice(onDevice),
      _speed(speed) {}

float KeyboardDummy::ViewportHeight(bool includeInput) const {
    const float keys = _screenShare * _open;
    return includeInput ? keys * (1.0f + kInputLineShare) : keys;
}

void KeyboardDummy::Start() {
    if (_onDevice)
        scene().Destroy(gameObject());
}

void KeyboardDummy::Update() {
    const float step = _speed * 4.0f * static_cast<float>(Time().deltaTime);
    _open = _targetOpen ? std::min(1.0f, _open + step) : std::max(0.0f, _open - step);
    _isOpen = _open >= 1.0f;
    // The picture hangs below the bottom edge and rises by its own height as it opens.
    const float h = _image.rect().height;
    _image.SetAnchoredPosition({_image.anchoredPosition().x, -h + h * _open});
}

}  // namespace kavo
