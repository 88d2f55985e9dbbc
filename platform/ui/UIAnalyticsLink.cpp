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

void UIAnalyticsLink::RecordCurrencyLayerOpen(std::string_view layerName, std::string_view type) {
    events_.RecordCurrencyLayerOpen(layerName, type);
}

void UIAnalyticsLink::RecordPlatformEvent(std::string_view eventName) {
    events_.RecordFirebasePlatformEvent(eventName);
}

void UIAnalyticsLink::RecordFirstWithdrawal(bool iota) {
    events_.RecordFirstWithdrawal(iota);
}

}  // namespace kavo
