#pragma once

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Scene;

// A piece of behaviour attached to a GameObject. The object owns its components; a component
// lives until its object (or the component itself) is destroyed at the end of a frame.
//
// The per-frame contract (every hook is optional; the engine catches and logs an exception
// thrown from any of them, and the others go on):
// - Awake: once, the first time the object is active in the hierarchy. A prefab built inside
//   a Scene::BuildScope is awoken when the scope closes, after everything is wired.
// - OnEnable / OnDisable: each time the component becomes, or stops being, active and enabled.
// - Start: once, before the component's first Update, at the start stage of a frame; never
//   inside SetActive. A component enabled during another component's Start starts in the same
//   stage.
// - Update, then LateUpdate: every frame while active and enabled and started, in hierarchy
//   order (roots in creation order, parents before children, components in the order added).
//   A component added during a frame first updates in the next frame.
// - OnDestroy: when the object or component is freed at the end of the frame, if it was awoken.
// - OnApplicationPause(true/false): when the application loses or regains the foreground.
class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Scene& scene() const;
    // Game time of the current frame.
    const GameTime& Time() const;

    // The component's own flag; it updates only while both it and its object are active.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    // Starts a routine hosted by this component and runs its first step now. On an inactive
    // object nothing starts (a warning is logged) and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Another component on the same object.
    template <class T>
    T* GetComponent() const;

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

  private:
    friend class GameObject;
    friend class Scene;

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable is owed
    bool startQueued_ = false;
    bool destroyed_ = false;
};

// "Type on Root/Child/Object", for log lines about a component; "no component" for null.
std::string DescribeComponent(const Component* component);

}  // namespace engine

// GameObject.h defines Component::GetComponent.
#include "engine/core/GameObject.h"
