#pragma once

#include "platform/core/KAVOPlatformGameConnector.h"

namespace engine {
class Button;
class Canvas;
class Scene;
class Text;
class UIRoot;
}  // namespace engine

namespace kavo {

class DemoExample;
class PlatformOnly;

// What the sample scenes are built from; the UI root must outlive the scene.
struct SampleSceneContext {
    engine::UIRoot& ui;
    KAVOPlatformGameConnector::Settings connector;
    // Builds the platform under the connector; empty: a scene without the platform.
    KAVOPlatformGameConnector::PlatformTemplate platformTemplate;
};

struct DemoExampleScene {
    engine::Canvas* canvas = nullptr;
    KAVOPlatformGameConnector* connector = nullptr;
    DemoExample* demo = nullptr;
    engine::Text* status = nullptr;
    engine::Button* startButton = nullptr;
    engine::Button* endButton = nullptr;
    engine::Button* adButton = nullptr;
};

struct PlatformOnlyScene {
    engine::Canvas* canvas = nullptr;
    KAVOPlatformGameConnector* connector = nullptr;
    PlatformOnly* platformOnly = nullptr;
};

// A title, a status line and three buttons (start, end, game-over ad) on one canvas, driven
// by DemoExample, which loads the platform at the first frame.
DemoExampleScene BuildDemoExampleScene(engine::Scene& scene, const SampleSceneContext& context);
// A title on one canvas, and the platform loaded with no handlers.
PlatformOnlyScene BuildPlatformOnlyScene(engine::Scene& scene, const SampleSceneContext& context);

}  // namespace kavo
