#pragma once

#include <functional>
#include <utility>

namespace kavo {

// A collaborator that the scene wires into a manager, and may leave out: a build or a test
// without that subsystem has none. This type is where the rule for a missing one lives, so
// that no call site checks by hand: Call does nothing without a collaborator, and Ask returns
// the answer given for that case.
//
//     _panelManager.Call(&IPlatformPanelManager::HidePlatformPauseButton);
//     return _tokenEventsManager.Ask(0, &ITokenEventsManager::GetSpendEventAmount, itemIndex);
//
// `use` is a member function pointer or anything callable with a T& first (a lambda, for an
// overloaded member). Not owning: the collaborator must outlive the holder or be unset first.
template <class T>
class Collaborator {
  public:
    Collaborator() = default;
    // Implicit, so that a setter's `_member = pointer` wires it; null unsets it.
    Collaborator(T* target) : _target(target) {}

    // Whether one is wired (for a step that is skipped, rather than cut short, without it).
    explicit operator bool() const { return _target != nullptr; }
    // The collaborator, or null.
    T* get() const { return _target; }

    // Calls `use` on the collaborator with `args`; nothing without one.
    template <class Use, class... Args>
    void Call(Use&& use, Args&&... args) const {
        if (_target != nullptr)
            std::invoke(std::forward<Use>(use), *_target, std::forward<Args>(args)...);
    }

    // The result of `use` on the collaborator, or `absent` without one.
    template <class R, class Use, class... Args>
    R Ask(R absent, Use&& use, Args&&... args) const {
        if (_target == nullptr)
            return absent;
        return std::invoke(std::forward<Use>(use), *_target, std::forward<Args>(args)...);
    }

  private:
    T* _target = nullptr;
};

}  // namespace kavo
