#pragma once

#include "engine/core/Component.h"
#include "platform/facade/IPlatformUIController.h"

namespace kavo {

class ICrossPromoView;

// The overlays the platform shows over the game outside its panels: today the after-game
// cross-promotion. Without a cross-promotion view every operation does nothing (and no
// overlay is ever open), so the game goes straight on. The view is borrowed and must outlive
// the controller.
class PlatformUIController : public engine::Component, public IPlatformUIController {
  public:
    void SetCrossPromo(ICrossPromoView* crossPromo) { _crossPromo = crossPromo; }

    void Init() override;
    void ShowAfterGamePlayOverlay(std::function<void()> onCrossPromoClosed) override;
    bool NonGameOverlayUIIsOpen() const override;
    void CloseNonGameOverlayUI() override;
    void OnPlatformOpen() override;
    void OnPlatformClosed() override;

  private:
    ICrossPromoView* _crossPromo = nullptr;
};

}  // namespace kavo
