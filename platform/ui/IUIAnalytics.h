#pragma once

#include <cstdint>

#include <string_view>

#include "platform/facade/PanelTypes.h"

namespace kavo {

// What the panels and pop-ups report to analytics: a panel that finished opening, a pop-up
// shown and a pop-up hidden, by the pop-up's analytics name (the receiver adds "popup_" or
// "popup_close_" and keeps the name within the service's length).
class IUIAnalytics {
  public:
    virtual ~IUIAnalytics() = default;

    virtual void RecordOpenPanel(PanelTypes panelType) = 0;
    virtual void RecordOpenPopUp(std::string_view popUpName) = 0;
    virtual void RecordClosedPopUp(std::string_view popUpName) = 0;
    // The money panel's reports; receivers that do not follow money leave them empty.
    // A slide-up content shown ("open_contentconvertnow") with its currency ("iota", "cash").
    virtual void RecordCurrencyLayerOpen(std::string_view /*layerName*/,
                                         std::string_view /*type*/) {}
    // A named platform event ("open_WITHDRAWAL_IOTA").
    virtual void RecordPlatformEvent(std::string_view /*eventName*/) {}
    // A payout was asked for (the first one counts, once).
    virtual void RecordFirstWithdrawal(bool /*iota*/) {}

    // What the information panels report besides their opening.
    enum class InfoEvent : uint8_t {
        TutorialStart,
        TutorialEnd,
        HowToWithdrawOpen,
        ClickedDownloadWallet,
        ClickedLearnMoreWallet,
    };
    // A receiver that does not follow these ignores them.
    virtual void RecordInfoEvent(InfoEvent /*event*/) {}
};

}  // namespace kavo
