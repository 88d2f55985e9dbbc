#pragma once

#include <string>

#include "platform/streaks/StreaksInventory.h"
#include "platform/streaks/StreaksSettings.h"

namespace engine {
class Canvas;
class Scene;
class UIRoot;
}  // namespace engine

namespace kavo {
class Claim;
class ViewOverall;
class ViewToday;
}  // namespace kavo

namespace gallery {

// The streak views and the claim window over three sample apps, as a gallery page. It owns
// the sample inventory and the settings the views refer to, so it must outlive the scene's
// objects.
class StreaksGallery {
  public:
    // Reads settings/streaks.json under `assetFolder`; throws naming the key at fault.
    explicit StreaksGallery(const std::string& assetFolder);

    // Builds the page on a canvas of its own.
    void Build(engine::Scene& scene, engine::UIRoot& ui);

    kavo::StreaksInventory& Inventory() { return _inventory; }
    kavo::ViewToday* Today() const { return _today; }
    kavo::ViewOverall* Overall() const { return _overall; }
    kavo::Claim* ClaimWindow() const { return _claim; }
    engine::Canvas* PageCanvas() const { return _canvas; }

  private:
    std::string _assetFolder;
    kavo::StreaksSettings _settings;
    kavo::StreaksInventory _inventory{nullptr, nullptr};
    kavo::ViewToday* _today = nullptr;
    kavo::ViewOverall* _overall = nullptr;
    kavo::Claim* _claim = nullptr;
    engine::Canvas* _canvas = nullptr;
};

}  // namespace gallery
