#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TypeName.h"

namespace engine {

// Every object of a running game, and the stages of a frame that concern them.
// The scene owns all objects; Destroy deactivates at once and frees at the end of the frame.
class Scene {
  public:
    explicit Scene(const GameTime& time);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active object, as the last child of `parent` or as the last root.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Deactivates the object and its children now and frees them at the end of the frame.
    void Destroy(GameObject& object);
    // Disables the component now and frees it at the end of the frame.
    void Destroy(Component& component);

    const std::vector<GameObject*>& Roots() const { return roots_; }
    // The first root, then depth-first, with this name; null when there is none.
    GameObject* FindObject(const std::string& name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // The one instance of a manager: the registered instance, else the first T in the scene
    // (inactive objects included), else a new object named after the class holding a new T.
    template <class T>
    T& Instance();
    // Makes `instance` the one returned by Instance<T>() (a manager calls this in Awake).
    template <class T>
    void RegisterInstance(T* instance) {
        instances_[std::type_index(typeid(T))] = instance;
    }

    // While a BuildScope is open, new and activated components are not awoken; they are awoken
    // and enabled, in creation order, when the outermost scope closes. Prefab functions open
    // one so that Awake sees the finished, wired prefab.
    class BuildScope {
      public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Scene& scene_;
    };

    RoutineScheduler& Routines() { return routines_; }
    const GameTime& Time() const { return time_; }

    // Frame stages, called by Engine in this order.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void FreeDestroyed();
    void BroadcastApplicationPause(bool paused);

    // Objects alive (not yet freed), for tests and tools.
    size_t ObjectCount() const { return objects_.size(); }

  private:
    friend class GameObject;
    friend class Component;

    void OnAttached(Component& c);
    void OnComponentEnabledChanged(Component& c);
    void OnActiveChanged(GameObject& object);
    void OnParentChanged(GameObject& object, GameObject* oldParent, int index);
    void RefreshHierarchyFlags(GameObject& object);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c, bool stopRoutines);
    void RunActivationHooks(GameObject& object);
    void RunDeactivationHooks(GameObject& object);
    void RebuildUpdateList();
    void CollectUpdateList(GameObject& object);
    void CallDestroyHooks(GameObject& object);
    void Forget(Component& c);
    void FreeObject(GameObject& object);

    const GameTime& time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // storage, in no particular order
    std::vector<GameObject*> roots_;                    // in creation order
    std::vector<Component*> startQueue_;
    std::vector<Component*> updateList_;  // hierarchy order; rebuilt when the tree changes
    bool updateListDirty_ = true;
    std::vector<Component*> pendingAwake_;  // activations held back by a BuildScope
    int buildDepth_ = 0;
    std::vector<GameObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    std::unordered_map<std::type_index, Component*> instances_;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (GameObject* root : roots_) {
        if (T* t = root->GetComponentInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> all;
    for (GameObject* root : roots_) {
        for (T* t : root->GetComponentsInChildren<T>(includeInactive))
            all.push_back(t);
    }
    return all;
}

template <class T>
T& Scene::Instance() {
    auto key = std::type_index(typeid(T));
    if (auto it = instances_.find(key); it != instances_.end() && !it->second->IsDestroyed()) {
        return *static_cast<T*>(it->second);
    }
    T* found = FindObjectOfType<T>(true);
    if (found == nullptr)
        found = &CreateObject(TypeNameOf<T>()).template AddComponent<T>();
    instances_[key] = found;
    return *found;
}

}  // namespace engine
