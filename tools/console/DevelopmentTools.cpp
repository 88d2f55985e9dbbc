/*
 * Hands the console's canvas to the camera manager once, trying in Awake and again in Start, then
 * polls the touch count each frame and toggles the console when it rises to three.
 */
#include "tools/console/DevelopmentTools.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/facade/CameraManager.h"
#include "tools/console/Console.h"

namespace devtools {

DevelopmentTools::DevelopmentTools(engine::Canvas& camera, Console& console,
                                   std::array<SpareButton, 3> buttons)
    : _camera(camera), _console(console), _buttons(buttons) {}

void DevelopmentTools::HandCamera() {
    if (_cameraHanded)
        return;
    if (_cameraManager == nullptr)
        _cameraManager = scene().FindObjectOfType<kavo::CameraManager>(true);
    // _cameraHanded stays false here, so the call from Start can try again when Awake came too
    // early.
    if (_cameraManager == nullptr)
        return;
    _cameraManager->SetDevelopmentTools(&_camera);
    _cameraHanded = true;
}

void DevelopmentTools::Awake() {
    HandCamera();
}

void DevelopmentTools::Start() {
    HandCamera();
    for (SpareButton& b : _buttons) {
        if (b.button != nullptr)
            b.button->onClick().Subscribe([] {});
        if (b.text != nullptr)
            b.text->SetTerm("console_unused");
    }
}

void DevelopmentTools::Update() {
    // Without a touch source the count is 0 and nothing toggles. Frame counts of 2, 3, 4, 2, 3
    // toggle twice, at each 3.
    const int now = _touchCountNow ? _touchCountNow() : 0;
    // Only the touch that reaches three fingers toggles: a fourth finger, or three held
    // still, must not toggle again every frame.
    if (now >= 3 && _touchCount < 3.0f)
        _console.ToggleWindow();
    _touchCount = static_cast<float>(now);
}

}  // namespace devtools
