#pragma once

#include "engine/core/Component.h"
#include "platform/facade/IFrameRateControl.h"

namespace kavo {

// Keeps the app's target frame rate at the refresh rate of the screen's current mode.
// Without a frame-rate control (a headless run) it does nothing. The control is not owned
// and must outlive the manager.
class QualityManager : public engine::Component {
  public:
    void SetFrameRateControl(IFrameRateControl* control) { _control = control; }

  protected:
    void Update() override;

  private:
    IFrameRateControl* _control = nullptr;
};

}  // namespace kavo
