/*
 * Passes each report on to the matching AnalyticEvents call with its arguments unchanged. Nothing
 * is stored, filtered or counted here, so a report made twice is forwarded twice. RecordInfoEvent
 * alone makes a choice: it turns one enum value into one of several argument-free calls.
 */
#include "platform/ui/UIAnalyticsLink.h"

#include "platform/analytics/AnalyticEvents.h"

namespace kavo {

void UIAnalyticsLink::RecordOpenPanel(PanelTypes panelType) {
    _events.RecordOpenPanel(panelType);
}

void UIAnalyticsLink::RecordOpenPopUp(std::string_view popUpName) {
    _events.RecordOpenPopUp(popUpName);
}

void UIAnalyticsLink::RecordClosedPopUp(std::string_view popUpName) {
    _events.RecordClosedPopUp(popUpName);
}

void UIAnalyticsLink::RecordCurrencyLayerOpen(std::string_view layerName, std::string_view type) {
    _events.RecordCurrencyLayerOpen(layerName, type);
}

void UIAnalyticsLink::RecordPlatformEvent(std::string_view eventName) {
    _events.RecordFirebasePlatformEvent(eventName);
}

void UIAnalyticsLink::RecordFirstWithdrawal(bool iota) {
    _events.RecordFirstWithdrawal(iota);
}

void UIAnalyticsLink::RecordInfoEvent(InfoEvent event) {
    // There is no default case, so an InfoEvent value without a case here records nothing and
    // raises no error. A new enumerator needs its own case in this switch.
    switch (event) {
        case InfoEvent::TutorialStart:
            _events.RecordTutorialStart();
            break;
        case InfoEvent::TutorialEnd:
            _events.RecordTutorialEnd();
            break;
        case InfoEvent::HowToWithdrawOpen:
            _events.RecordHowToWithdrawOpen();
            break;
        case InfoEvent::ClickedDownloadWallet:
            _events.RecordClickedDownloadTanglePay();
            break;
        case InfoEvent::ClickedLearnMoreWallet:
            _events.RecordClickedLearnMoreTanglePay();
            break;
    }
}

}  // namespace kavo
