#pragma once

#include "platform/ui/IUIAnalytics.h"

namespace kavo {

class AnalyticEvents;

// Hands the panels' and pop-ups' reports to the platform's analytics. Borrows `events`,
// which must outlive it.
class UIAnalyticsLink final : public IUIAnalytics {
  public:
    explicit UIAnalyticsLink(AnalyticEvents& events) : _events(events) {}

    void RecordOpenPanel(PanelTypes panelType) override;
    void RecordOpenPopUp(std::string_view popUpName) override;
    void RecordClosedPopUp(std::string_view popUpName) override;
    void RecordCurrencyLayerOpen(std::string_view layerName, std::string_view type) override;
    void RecordPlatformEvent(std::string_view eventName) override;
    void RecordFirstWithdrawal(bool iota) override;
    void RecordInfoEvent(InfoEvent event) override;

  private:
    AnalyticEvents& _events;
};

}  // namespace kavo
