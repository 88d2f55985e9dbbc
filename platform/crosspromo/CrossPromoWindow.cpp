/*
 * Runs the open and close cycle that both windows share: Open shows the object and starts the
 * banner, Close only starts the slide out, and OnClosed, called back by the banner, ends the
 * cycle.
 */
#include "platform/crosspromo/CrossPromoWindow.h"

#include "engine/core/GameObject.h"
#include "platform/crosspromo/CrossPromoBanner.h"

namespace kavo {

void CrossPromoWindow::Open(std::function<void()> onCrossPromoClosed) {
    if (_isOpen)
        return;
    _onCrossPromoClosed = onCrossPromoClosed ? std::move(onCrossPromoClosed) : [] {};
    gameObject().SetActive(true);
    _banner.Open(true);
    // Stays set until OnClosed, so a second Open during the slide out does nothing.
    _isOpen = true;
    OnOpened();
}

void CrossPromoWindow::Close() {
    if (_isOpen)
        _banner.Close();
}

void CrossPromoWindow::SetInteractable(bool interactable) {
    _banner.SetInteractable(interactable);
}

void CrossPromoWindow::OnClosed() {
    gameObject().SetActive(false);
    _isOpen = false;
    // The callback may open the other window at once: take it first.
    std::function<void()> closed = std::exchange(_onCrossPromoClosed, [] {});
    closed();
}

}  // namespace kavo
