#pragma once

#include <cstdint>
#include <string>

#include "platform/crosspromo/CrossPromoWindow.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace kavo {

class CrossPromoUnderlay;

// The cross-promotion window that shows one app at a time: its icon, title and subtitle and
// an install button. Each opening moves on to the next app, so the first opening shows the
// second app of the list (the first when there is only one). A tap on the banner or the
// button opens the app's store page; a touch beside the banner closes the window.
class WindowSingle final : public CrossPromoWindow {
  public:
    struct View {
        engine::Image* icon = nullptr;
        engine::Text* title = nullptr;
        engine::Text* subtitle = nullptr;
        engine::Button* install = nullptr;
        CrossPromoUnderlay* underlay = nullptr;
    };

    WindowSingle(CrossPromoBanner& banner, CrossPromoLinks links, View view);

    void SetItems(const CrossPromoInventory::Items& items) override;
    // The banner and its install button.
    void SetInteractable(bool interactable) override;
    // Shows the current app again, or the next one when `incrementIndex`.
    void RefreshItem(bool incrementIndex);
    void ButtonPressedInstall();
    void ButtonPressedUnderlay() { Close(); }

    int ItemIndex() const { return _itemIndex; }
    int32_t ProductID() const { return _productID; }
    const View& GetView() const { return _view; }

  protected:
    void Awake() override;
    void OnOpened() override;
    void OnClosed() override;

  private:
    View _view;
    int _itemIndex = -1;
    std::string _url;
    int32_t _productID = -1;
};

}  // namespace kavo
