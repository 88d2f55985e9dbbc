#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off widget: a click flips it and raises onValueChanged with the new value. The mark
// graphic shows while on. Within a group, at most one toggle is on.
class Toggle final : public Selectable, public IPointerClickHandler {
  public:
    bool isOn() const { return isOn_; }
    // Sets the value and raises onValueChanged when it changed.
    void SetIsOn(bool on);
    // Sets the value without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);

    // Not owned; it must be on this object or below it.
    void SetGraphic(Graphic* mark);
    Graphic* graphic() const { return mark_; }
    // Null: none. The group must outlive the toggle, or the toggle leave the group first.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_; }

    Event<bool>& onValueChanged() { return onValueChanged_; }
    void OnPointerClick(PointerEventData& e) override;

  protected:
    void OnDestroy() override;

  private:
    void Set(bool on, bool notify);
    void ShowMark();

    bool isOn_ = false;
    Graphic* mark_ = nullptr;
    ToggleGroup* group_ = nullptr;
    Event<bool> onValueChanged_;
};

}  // namespace engine
