/*
 * Links a component to its scene, which it reaches through its game object for time, routines and
 * notice of enabled changes.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

namespace engine {

Scene& Component::scene() const {
    return object_->scene();
}

const GameTime& Component::Time() const {
    return object_->scene().Time();
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again does not notify the scene, and a destroyed component no longer
    // changes.
    if (enabled_ == enabled || destroyed_)
        return;
    enabled_ = enabled;
    scene().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Refusal gives a warning and an empty handle. The component's own enabled flag is not tested,
    // so a disabled one on an active object can still start routines.
    if (!object_->activeInHierarchy() || destroyed_) {
        Log::Warning("Routine not started: " + DescribeComponent(this) + " is inactive");
        return {};
    }
    return scene().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    scene().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    scene().Routines().StopAll(this);
}

std::string DescribeComponent(const Component* component) {
    if (component == nullptr)
        return "no component";
    return ReadableTypeName(typeid(*component)) + " on " + component->gameObject().Path();
}

}  // namespace engine
