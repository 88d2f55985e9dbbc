/*
 * Forwards the platform's overlay calls to the cross-promotion view, checking for a missing view
 * each time.
 */
#include "platform/ui/PlatformUIController.h"

#include "engine/core/GameObject.h"
#include "platform/ui/ICrossPromoView.h"

namespace kavo {

void PlatformUIController::Init() {
    if (_crossPromo != nullptr)
        _crossPromo->ViewObject().SetActive(true);
}

void PlatformUIController::ShowAfterGamePlayOverlay(std::function<void()> onCrossPromoClosed) {
    // The callback is handed over to the view. Without a view it is never run, so a caller must
    // not wait for it.
    if (_crossPromo != nullptr)
        _crossPromo->Open(std::move(onCrossPromoClosed));
}

bool PlatformUIController::NonGameOverlayUIIsOpen() const {
    return _crossPromo != nullptr && _crossPromo->IsOpen();
}

void PlatformUIController::CloseNonGameOverlayUI() {
    // The test also covers a missing view, so the pointer can be used below.
    if (NonGameOverlayUIIsOpen())
        _crossPromo->Close();
}

void PlatformUIController::OnPlatformOpen() {
    if (_crossPromo != nullptr)
        _crossPromo->OnPlatformOpen();
}

void PlatformUIController::OnPlatformClosed() {
    if (_crossPromo != nullptr)
        _crossPromo->OnPlatformClosed();
}

}  // namespace kavo
