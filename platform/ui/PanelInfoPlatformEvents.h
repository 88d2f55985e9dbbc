#pragma once

#include <string>

#include "platform/ui/IUIAnalytics.h"
#include "platform/ui/InfoLinks.h"
#include "platform/ui/PanelPlatformEvents.h"

namespace engine {
class Device;
}  // namespace engine

namespace kavo {

class PanelHowToWithdrawIOTA;
class PanelWhatIsIOTA;

// The handler of the two IOTA panels: skip goes back; the learn-more and download buttons
// open their web pages in the browser.
class PanelInfoPlatformEvents : public PanelPlatformEvents {
  public:
    // The panel and the device (null: no pages open) must outlive the handler.
    PanelInfoPlatformEvents(PanelWhatIsIOTA& panel, engine::Device* device, InfoLinks links);
    PanelInfoPlatformEvents(PanelHowToWithdrawIOTA& panel, engine::Device* device, InfoLinks links);

  protected:
    void Start() override;

  private:
    void OpenPage(const std::string& url) const;
    void Record(IUIAnalytics::InfoEvent event) const;

    PanelWhatIsIOTA* _iota = nullptr;
    PanelHowToWithdrawIOTA* _withdraw = nullptr;
    engine::Device* _device;
    InfoLinks _links;
};

}  // namespace kavo
