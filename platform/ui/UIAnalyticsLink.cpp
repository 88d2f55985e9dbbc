#include "platform/ui/UIAnalyticsLink.h"

#include "platform/analytics/AnalyticEvents.h"

namespace kavo {

void UIAnalyticsLink::RecordOpenPanel(PanelTypes panelType) {
    events_.RecordOpenPanel(panelType);
}

void UIAnalyticsLink::RecordOpenPopUp(std::string_view popUpName) {
    events_.RecordOpenPopUp(popUpName);
}

void UIAnalyticsLink::RecordClosedPopUp(std::string_view popUpName) {
    events_.RecordClosedPopUp(popUpName);
}

void UIAnalyticsLink::RecordInfoEvent(InfoEvent event) {
    switch (event) {
        case InfoEvent::TutorialStart:
            events_.RecordTutorialStart();
            break;
        case InfoEvent::TutorialEnd:
            events_.RecordTutorialEnd();
            break;
        case InfoEvent::HowToWithdrawOpen:
            events_.RecordHowToWithdrawOpen();
            break;
        case InfoEvent::ClickedDownloadWallet:
            events_.RecordClickedDownloadTanglePay();
            break;
        case InfoEvent::ClickedLearnMoreWallet:
            events_.RecordClickedLearnMoreTanglePay();
            break;
    }
}

}  // namespace kavo
