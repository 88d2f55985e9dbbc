#pragma once

#include <string_view>

namespace kavo {

// What the timer manager's animation wait reads of an animator: whether its object is
// active, and the state of its first layer.
class IAnimatorState {
  public:
    virtual ~IAnimatorState() = default;

    // The animator's object is active in the hierarchy.
    virtual bool IsActive() const = 0;
    // Layer 0 is moving from one state to another.
    virtual bool IsInTransition() const = 0;
    // Layer 0's current state has this name.
    virtual bool IsCurrentState(std::string_view stateName) const = 0;
    // How much of layer 0's current state has played: 0 at its start, 1 at its end (more
    // for a looping state).
    virtual float NormalizedTime() const = 0;
};

}  // namespace kavo
