#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/crosspromo/CrossPromoInventory.h"
#include "platform/crosspromo/CrossPromoWindow.h"
#include "platform/ui/ICrossPromoView.h"

namespace engine {
class AnimationCurve;
class RectTransform;
class UIBuilder;
}  // namespace engine

namespace kavo {

class WindowMulti;
class WindowSingle;

// The after-game cross-promotion: alternates its two windows, the multi window first, each
// time a game ends, and never opens without apps. While the platform's panels are shown the
// open window ignores touches.
//
// The inventory must outlive it; it stops listening when destroyed.
class CrossPromoUI final : public engine::Component, public ICrossPromoView {
  public:
    // Builds both windows (hidden) over the whole of `parent`, their banners at its bottom;
    // `slideCurve` eases the banners' slides.
    static CrossPromoUI& Build(engine::UIBuilder& kit, engine::RectTransform& parent,
                               CrossPromoInventory& inventory,
                               const engine::AnimationCurve& slideCurve, CrossPromoLinks links);

    CrossPromoUI(CrossPromoInventory& inventory, WindowMulti& multi, WindowSingle& single);

    engine::GameObject& ViewObject() override { return gameObject(); }
    void Open(std::function<void()> onCrossPromoClosed) override;
    bool IsOpen() const override;
    void Close() override;
    void OnPlatformOpen() override;
    void OnPlatformClosed() override;
    void OnInventoryUpdatedEvent(const CrossPromoInventory::Items& items);

    WindowMulti& Multi() const { return _windowMulti; }
    WindowSingle& Single() const { return _windowSingle; }

  protected:
    void OnDestroy() override;

  private:
    CrossPromoInventory& _inventory;
    WindowMulti& _windowMulti;
    WindowSingle& _windowSingle;
    engine::EventToken _listening = 0;
    bool _isMulti = false;
    bool _hasItems = false;
    bool _platformOpen = false;
};

}  // namespace kavo
