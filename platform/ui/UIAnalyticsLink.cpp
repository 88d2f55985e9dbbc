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

}  // namespace kavo
