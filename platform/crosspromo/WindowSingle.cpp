/*
 * Shows one item of the list and moves to the next each time the window opens. SetItems and
 * OnOpened both go through RefreshItem, which also stores the identifier and product ID that a
 * later press uses. Awake routes the banner's tap and the install button to the same handler, and
 * the banner's closed event to OnClosed.
 */
#include "platform/crosspromo/WindowSingle.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/crosspromo/CrossPromoBanner.h"
#include "platform/crosspromo/CrossPromoUnderlay.h"

namespace kavo {

WindowSingle::WindowSingle(CrossPromoBanner& banner, CrossPromoLinks links, View view)
    : CrossPromoWindow(banner, std::move(links)), _view(view) {}

void WindowSingle::Awake() {
    _banner.SetEventCallbacks([this] { OnClosed(); }, [this] { ButtonPressedInstall(); });
    if (_view.install != nullptr)
        _view.install->onClick().Subscribe([this] { ButtonPressedInstall(); });
    if (_view.underlay != nullptr)
        _view.underlay->SetOnTouchDown([this] { ButtonPressedUnderlay(); });
}

void WindowSingle::SetInteractable(bool interactable) {
    CrossPromoWindow::SetInteractable(interactable);
    if (_view.install != nullptr)
        _view.install->SetInteractable(interactable);
}

void WindowSingle::SetItems(const CrossPromoInventory::Items& items) {
    _items = items;
    RefreshItem(false);
}

void WindowSingle::RefreshItem(bool incrementIndex) {
    const int n = static_cast<int>(_items.size());
    if (n == 0)
        return;
    int index = _itemIndex;
    if (incrementIndex)
        index = (index + 1) % n;
    // The index starts at -1, so the first SetItems clamps it to 0 and the first opening moves it
    // to 1 % n. Three items are thus shown in the order 1, 2, 0. The clamp also covers a shorter
    // new list: index 4 becomes 1 when two items remain.
    _itemIndex = std::clamp(index, 0, n - 1);
    const CrossPromoInventory::Item& item = _items[static_cast<size_t>(_itemIndex)];
    if (_view.icon != nullptr)
        _view.icon->SetSprite(item.Sprite);
    if (_view.title != nullptr)
        _view.title->SetText(item.Title);
    if (_view.subtitle != nullptr)
        _view.subtitle->SetText(item.Subtitle);
    _url = item.AndroidUrl;
    _productID = item.ProductID;
}

void WindowSingle::ButtonPressedInstall() {
    // Without a store identifier there is nothing to open, so no click is recorded either.
    if (!IsOpen() || _url.empty())
        return;
    _links.openStore(_url);
    _links.record("cp_single_clicked", std::to_string(_productID));
}

void WindowSingle::OnOpened() {
    RefreshItem(true);
    _links.record("cp_single_open", "");
}

void WindowSingle::OnClosed() {
    CrossPromoWindow::OnClosed();
    _links.record("cp_single_close", "");
}

}  // namespace kavo
