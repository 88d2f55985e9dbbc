#pragma once

#include "platform/ui/IUIAnalytics.h"

namespace kavo {

class AnalyticEvents;

// Hands the panels' and pop-ups' reports to the platform's analytics. Borrows `events`,
// which must outlive it.
class UIAnalyticsLink final : public IUIAnalytics {
  public:
    explicit UIAnalyticsLink(AnalyticEvents& events) : events_(events) {}

    void RecordOpenPanel(PanelTypes panelType) override;
    void RecordOpenPopUp(std::string_view popUpName) override;
    void RecordClosedPopUp(std::string_view popUpName) override;
    void RecordInfoEvent(InfoEvent event) override;

  private:
    AnalyticEvents& events_;
};

}  // namespace kavo
