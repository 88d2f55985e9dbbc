/*
 * Changes an object's own fields first, then hands the object to its scene, which carries out the
 * consequences. Flag, parent and component list are therefore already up to date when the scene's
 * callbacks look at them.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Scene.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_)
        return;
    activeSelf_ = active;
    scene_->OnActiveChanged(*this);
}

void GameObject::SetParent(GameObject* parent, int index) {
    // The walk begins at the new parent itself, so making an object its own parent throws too.
    // Both checks precede the first write; a throw leaves the hierarchy unchanged.
    for (GameObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this)
            throw std::invalid_argument("an object cannot be its own ancestor");
    }
    if (parent != nullptr && parent->scene_ != scene_) {
        throw std::invalid_argument("objects of different scenes cannot be joined");
    }
    GameObject* old = parent_;
    parent_ = parent;
    scene_->OnParentChanged(*this, old, index);
}

GameObject* GameObject::FindChild(const std::string& name) const {
    for (GameObject* child : children_) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_)
        path = p->name_ + "/" + path;
    return path;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    // Taken before the move empties the pointer; the component stays at its heap address when the
    // vector grows.
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    scene_->OnAttached(c);
    return c;
}

}  // namespace engine
