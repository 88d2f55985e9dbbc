/*
 * Tracks the toggles that have joined, without owning them, and turns the others off when one goes
 * on. Toggle calls Add, Remove and NotifyOn itself.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_) {
        if (t->isOn())
            return t;
    }
    return nullptr;
}

void ToggleGroup::Add(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end())
        toggles_.push_back(toggle);
}

void ToggleGroup::Remove(Toggle* toggle) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end());
}

void ToggleGroup::NotifyOn(Toggle* toggle, bool notify) {
    const bool keep = allowSwitchOff_;
    allowSwitchOff_ = true;  // let the others go off
    // Walks a copy, as change handlers may add or remove toggles meanwhile.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (t == toggle || !t->isOn())
            continue;
        if (notify) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff_ = keep;
}

void ToggleGroup::OnDestroy() {
    // A copy again: SetGroup(nullptr) calls Remove, which edits toggles_.
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        t->SetGroup(nullptr);
}

}  // namespace engine
