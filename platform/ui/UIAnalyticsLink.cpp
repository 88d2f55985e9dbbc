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

}  // namespace kavo
