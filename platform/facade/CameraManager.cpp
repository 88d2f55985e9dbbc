/*
 * Turns the facade's depth into sorting orders for the platform and front canvases. SetCameras and
 * SetDevelopmentTools re-stack at once, while SetPlatformCameras just stores its pointers, so new
 * platform canvases get their order at the next Restack.
 */
#include "platform/facade/CameraManager.h"

#include <cmath>
#include <limits>

#include "engine/ui/Canvas.h"
#include "platform/facade/KAVOPlatformManager.h"

namespace kavo {
namespace {

int SortingOrderOf(float depth) {
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int>::max() / 2);
    if (std::isnan(depth))
        return 0;
    if (depth > kLimit)
        return std::numeric_limits<int>::max() / 2;
    if (depth < -kLimit)
        return -(std::numeric_limits<int>::max() / 2);
    return static_cast<int>(std::lround(depth));
}

}  // namespace

void CameraManager::SetPlatformCameras(engine::Canvas* platform, engine::Canvas* front,
                                       engine::Canvas* soon) {
    _cameraPlatform = platform;
    _cameraFront = front;
    _cameraSoon = soon;
}

void CameraManager::SetCameras(const std::vector<engine::Canvas*>& cameras) {
    // An empty list keeps the earlier canvases.
    if (!cameras.empty())
        _cameras = cameras;
    Restack();
}

void CameraManager::SetDevelopmentTools(engine::Canvas* camera) {
    _cameraDevelopmentTools = camera;
    Restack();
}

void CameraManager::Restack() {
    if (_platform == nullptr || !_platform->AdjustPlatformCameras ||
        _platform->PlatformCameraDepth() == KAVOPlatformManager::kNoCameraDepth)
        return;
    int depth = SortingOrderOf(_platform->PlatformCameraDepth());
    if (_cameraPlatform != nullptr)
        _cameraPlatform->SetSortingOrder(depth);
    if (_cameraFront != nullptr)
        _cameraFront->SetSortingOrder(depth - 2);
}

}  // namespace kavo
