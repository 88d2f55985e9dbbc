#pragma once

#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class PanelTerms;

// The terms reader's handler: the two tabs switch the document; back returns to the panel
// the reader was opened from (the acceptance panel after one of its links).
class PanelTermsPlatformEvents : public PanelPlatformEvents {
  public:
    // The panel must outlive the handler.
    explicit PanelTermsPlatformEvents(PanelTerms& panel) : _panelTerms(panel) {}

  protected:
    void Start() override;

  private:
    PanelTerms& _panelTerms;
};

}  // namespace kavo
