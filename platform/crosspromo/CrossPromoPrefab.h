#pragma once

#include <string>

#include "platform/crosspromo/CrossPromoWindow.h"

namespace engine {
class AnimationCurve;
class GameObject;
class Scene;
class UIRoot;
struct Theme;
}  // namespace engine

namespace kavo {

class CrossPromoInventory;
class CrossPromoUI;

// What the after-game cross-promotion is built from. Everything referred to must outlive
// the scene.
struct CrossPromoContext {
    engine::UIRoot* ui = nullptr;
    const engine::Theme* theme = nullptr;
    const engine::AnimationCurve* slideCurve = nullptr;  // the UI settings' ease-out
    std::string assetFolder;
    CrossPromoInventory* inventory = nullptr;
    CrossPromoLinks links;
    // Above the game, below the platform's panels (which mute it while they show) and below
    // the platform's front overlay (99), whose button must take a tap over the banner's
    // underlay.
    int sortingOrder = 98;
};

// Builds the cross-promotion on a canvas of its own under `parent` (a root when null); it
// belongs to the scene.
CrossPromoUI& BuildCrossPromo(engine::Scene& scene, engine::GameObject* parent,
                              const CrossPromoContext& context);

}  // namespace kavo
