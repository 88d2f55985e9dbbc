#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Scene;

// A named node of the scene: an active flag, a parent, ordered children and components.
// The scene owns every object and an object owns its components. Pointers to objects and
// components stay valid until the end of the frame in which they are destroyed.
class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& scene() const { return *scene_; }

    // The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    // True when this object and all its parents are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Takes effect at once: OnEnable/OnDisable (and Awake, the first time) run inside this call.
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    GameObject* Parent() const { return parent_; }
    // Moves this object under `parent` (null: a root), as its last child or at `index`.
    void SetParent(GameObject* parent, int index = -1);
    const std::vector<GameObject*>& Children() const { return children_; }
    // The first direct child with this name, or null.
    GameObject* FindChild(const std::string& name) const;
    // "Root/Child/Object".
    std::string Path() const;

    // Adds a component; constructor arguments are forwarded. On an active object it is awoken
    // and enabled at once (unless a Scene::BuildScope is open).
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    // On this object or below it, in hierarchy order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class Scene;
    friend class Component;
    GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

    Component& Attach(std::unique_ptr<Component> component);
    // Calls f on each T below and including this object until f returns false; false if stopped.
    template <class T, class F>
    bool ForEachInChildren(bool includeInactive, F&& f) const;

    Scene* scene_;
    std::string name_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    size_t storageIndex_ = 0;  // place in the scene's object storage
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed())
            return t;
    }
    return nullptr;
}

template <class T, class F>
bool GameObject::ForEachInChildren(bool includeInactive, F&& f) const {
    if (destroyed_ || (!includeInactive && !activeInHierarchy_))
        return true;
    for (const auto& c : components_) {
        auto* t = dynamic_cast<T*>(c.get());
        if (t != nullptr && !c->IsDestroyed() && !f(t))
            return false;
    }
    for (GameObject* child : children_) {
        if (!child->ForEachInChildren<T>(includeInactive, f))
            return false;
    }
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInChildren<T>(includeInactive, [&](T* t) {
        found = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    ForEachInChildren<T>(includeInactive, [&](T* t) {
        found.push_back(t);
        return true;
    });
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
