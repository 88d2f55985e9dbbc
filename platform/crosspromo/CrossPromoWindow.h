#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "platform/crosspromo/CrossPromoInventory.h"

namespace kavo {

class CrossPromoBanner;

// What a cross-promotion window does outside itself: opens an app's store page (by its
// store identifier) and reports what the player did ("cp_single_open", ...; a product ID
// for the clicks, else empty).
struct CrossPromoLinks {
    std::function<void(std::string_view androidId)> openStore = [](std::string_view) {};
    std::function<void(std::string_view event, std::string_view productId)> record =
        [](std::string_view, std::string_view) {};
};

// The part both cross-promotion windows share: shown with its banner sliding in, closed when
// the banner has slid out (then the closed callback runs). The banner is the window's own
// child and lives as long as it.
class CrossPromoWindow : public engine::Component {
  public:
    CrossPromoWindow(CrossPromoBanner& banner, CrossPromoLinks links)
        : _banner(banner), _links(std::move(links)) {}

    // Nothing when already open.
    void Open(std::function<void()> onCrossPromoClosed);
    // Slides the banner out; the window closes when it is gone.
    void Close();
    bool IsOpen() const { return _isOpen; }
    CrossPromoBanner& Banner() const { return _banner; }

    virtual void SetInteractable(bool interactable);
    virtual void SetItems(const CrossPromoInventory::Items& items) = 0;

  protected:
    virtual void OnOpened() {}
    // The banner has gone: hides the window and runs the callback.
    virtual void OnClosed();

    CrossPromoBanner& _banner;
    CrossPromoLinks _links;
    CrossPromoInventory::Items _items;

  private:
    bool _isOpen = false;
    std::function<void()> _onCrossPromoClosed = [] {};
};

}  // namespace kavo
