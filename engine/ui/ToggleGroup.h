#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup final : public Component {
  public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    // The toggle that is on, or null.
    Toggle* ActiveToggle() const;

    // Toggle bookkeeping (Toggle calls these).
    void Add(Toggle* toggle);
    void Remove(Toggle* toggle);
    // `toggle` turned on: the others turn off (raising their change events when `notify`).
    void NotifyOn(Toggle* toggle, bool notify);

  protected:
    void OnDestroy() override;

  private:
    std::vector<Toggle*> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine
