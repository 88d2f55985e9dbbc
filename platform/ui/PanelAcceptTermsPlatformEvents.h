#pragma once

#include <functional>
#include <string>

#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class ISignInAnalytics;
class PanelAcceptTerms;

// The acceptance panel's handler: the links open the terms reader; confirming records the
// acceptance on the device and with the back end and opens the platform's balance.
class PanelAcceptTermsPlatformEvents : public PanelPlatformEvents {
  public:
    // The product whose information is asked for after the acceptance.
    using ProductName = std::function<std::string()>;

    // The panel and the analytics (may be null) must outlive the handler.
    PanelAcceptTermsPlatformEvents(PanelAcceptTerms& panel, ProductName productName,
                                   ISignInAnalytics* analytics = nullptr)
        : _panelAcceptTerms(panel), _productName(std::move(productName)), _analytics(analytics) {}

    void ButtonPressedConfirm();
    // "terms" and "privacy" open the reader on that document; other ids do nothing.
    void OnLinkClicked(const std::string& linkId);

  protected:
    void Start() override;

  private:
    PanelAcceptTerms& _panelAcceptTerms;
    ProductName _productName;
    ISignInAnalytics* _analytics;
};

}  // namespace kavo
