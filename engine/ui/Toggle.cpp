/*
 * Every change of value goes through Set, which first lets the group refuse, then stores the
 * value, has the group turn its other toggles off, updates the mark and raises the event last.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    // This holds for calls from code as well as for clicks. NotifyOn lifts it while it turns the
    // others off.
    if (group_ != nullptr && isOn_ && !on && !group_->allowSwitchOff() &&
        group_->ActiveToggle() == this) {
        return;  // the group keeps one toggle on
    }
    if (isOn_ == on) {
        ShowMark();
        return;
    }
    isOn_ = on;
    if (on && group_ != nullptr)
        group_->NotifyOn(this, notify);
    ShowMark();
    if (notify)
        onValueChanged_.Invoke(isOn_);
}

void Toggle::SetGraphic(Graphic* mark) {
    mark_ = mark;
    ShowMark();
}

void Toggle::ShowMark() {
    if (mark_ != nullptr)
        mark_->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ == group)
        return;
    if (group_ != nullptr)
        group_->Remove(this);
    group_ = group;
    if (group_ != nullptr) {
        group_->Add(this);
        // A toggle that joins while on turns the others off, without change events.
        if (isOn_)
            group_->NotifyOn(this, false);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable())
        SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (group_ != nullptr)
        group_->Remove(this);
    group_ = nullptr;
}

}  // namespace engine
