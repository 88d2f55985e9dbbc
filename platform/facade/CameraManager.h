#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Canvas;
}

namespace kavo {

class KAVOPlatformManager;

// Stacks the platform's drawing layers above the game's. Our renderer draws canvases in the
// order of their sorting order, so a "camera" of the platform is one of its canvases and its
// depth is that canvas's sorting order; a canvas draws over everything below it, so there is
// no depth buffer to clear.
//
// Re-stacking acts only when the facade was told to adjust the platform's layers and was
// given a depth: the platform canvas then draws at that depth and the front overlay's canvas
// two below it. The canvases are not owned; they live as long as the scene.
class CameraManager : public engine::Component {
  public:
    void SetPlatformManager(const KAVOPlatformManager* platform) { _platform = platform; }
    // The platform's own layers (each may be null).
    void SetPlatformCameras(engine::Canvas* platform, engine::Canvas* front, engine::Canvas* soon);

    // Keeps a non-empty list of the game's canvases, then re-stacks.
    void SetCameras(const std::vector<engine::Canvas*>& cameras);
    // Keeps the developer console's canvas, then re-stacks.
    void SetDevelopmentTools(engine::Canvas* camera);
    void Restack();

    const std::vector<engine::Canvas*>& GameCameras() const { return _cameras; }
    engine::Canvas* DevelopmentToolsCamera() const { return _cameraDevelopmentTools; }

  private:
    const KAVOPlatformManager* _platform = nullptr;
    engine::Canvas* _cameraPlatform = nullptr;
    engine::Canvas* _cameraFront = nullptr;
    engine::Canvas* _cameraSoon = nullptr;
    engine::Canvas* _cameraDevelopmentTools = nullptr;
    std::vector<engine::Canvas*> _cameras;
};

}  // namespace kavo
