#pragma once

#include <functional>

namespace kavo {

// The overlays the platform shows over the game outside its panels: the cross-promotion
// after a game.
class IPlatformUIController {
  public:
    virtual ~IPlatformUIController() = default;

    virtual void Init() = 0;
    // Opens the after-game overlay; `onCrossPromoClosed` runs when it is closed.
    virtual void ShowAfterGamePlayOverlay(std::function<void()> onCrossPromoClosed) = 0;
    virtual bool NonGameOverlayUIIsOpen() const = 0;
    virtual void CloseNonGameOverlayUI() = 0;
    virtual void OnPlatformOpen() = 0;
    virtual void OnPlatformClosed() = 0;
};

}  // namespace kavo
