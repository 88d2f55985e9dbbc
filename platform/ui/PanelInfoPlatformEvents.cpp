/*
 * Serves both IOTA panels with one class: each constructor sets one panel pointer and leaves the
 * other null, and Start binds the buttons of the one that is set. Buttons either go back or open a
 * page from the links through the device. The wallet panel's page buttons also record an analytics
 * event.
 */
#include "platform/ui/PanelInfoPlatformEvents.h"

#include "engine/core/Log.h"
#include "engine/services/Device.h"
#include "platform/ui/PanelHowToWithdrawIOTA.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PanelWhatIsIOTA.h"

namespace kavo {

PanelInfoPlatformEvents::PanelInfoPlatformEvents(PanelWhatIsIOTA& panel, engine::Device* device,
                                                 InfoLinks links)
    : _iota(&panel), _device(device), _links(std::move(links)) {}

PanelInfoPlatformEvents::PanelInfoPlatformEvents(PanelHowToWithdrawIOTA& panel,
                                                 engine::Device* device, InfoLinks links)
    : _withdraw(&panel), _device(device), _links(std::move(links)) {}

void PanelInfoPlatformEvents::Start() {
    if (_iota != nullptr) {
        const PanelWhatIsIOTA::View& v = _iota->GetView();
        _iota->Bind(*v.buttonSkip, [this] { ButtonPressedBack(); });
        // The moon button leaves the panel just as skip does.
        _iota->Bind(*v.buttonMoon, [this] { ButtonPressedBack(); });
        _iota->Bind(*v.buttonLearnMore, [this] { OpenPage(_links.iotaVideo); });
    }
    if (_withdraw != nullptr) {
        const PanelHowToWithdrawIOTA::View& v = _withdraw->GetView();
        _withdraw->Bind(*v.buttonSkip, [this] { ButtonPressedBack(); });
        _withdraw->Bind(*v.buttonDownload, [this] {
            // Recorded before the page is tried, so the tap counts even when OpenPage has no
            // device or no link to open.
            Record(IUIAnalytics::InfoEvent::ClickedDownloadWallet);
            OpenPage(_links.walletStore);
        });
        _withdraw->Bind(*v.buttonLearnMore, [this] {
            Record(IUIAnalytics::InfoEvent::ClickedLearnMoreWallet);
            OpenPage(_links.walletSite);
        });
    }
}

void PanelInfoPlatformEvents::Record(IUIAnalytics::InfoEvent event) const {
    if (_panelManager != nullptr && _panelManager->Analytics() != nullptr)
        _panelManager->Analytics()->RecordInfoEvent(event);
}

void PanelInfoPlatformEvents::OpenPage(const std::string& url) const {
    // A missing device or an empty link makes the tap do nothing, without a log line; only a page
    // the device fails to open leaves a warning.
    if (_device == nullptr || url.empty())
        return;
    if (!_device->OpenUrl(url))
        engine::Log::Warning("The page could not be opened: " + url);
}

}  // namespace kavo
