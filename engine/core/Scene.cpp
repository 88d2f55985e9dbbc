/*
 * Keeps a tree of objects and runs their components' hooks at defined points. Attaching, enabling,
 * activating and reparenting lead to ActivateComponent or DeactivateComponent, whose flags decide
 * which hooks are still due. The frame stages work from startQueue_ and from updateList_, which is
 * rebuilt when updateListDirty_ is set. Destruction has two phases: Destroy deactivates, marks and
 * queues, then FreeDestroyed runs OnDestroy and releases the memory, so pointers held by an update
 * stage outlast a Destroy called within it. Hooks can call back into the scene, which is why state
 * is checked again after they run.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/LogScope.h"

namespace engine {
namespace {

// Runs one hook; an exception is logged and ends only that call.
template <class F>
void CallHook(Component& c, const char* hook, F&& f) {
    const LogScope scope(hook, &c);
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Exception in ") + hook + " of " + DescribeComponent(&c) + ": " +
                       e.what());
    } catch (...) {
        Log::Exception(std::string("Unknown exception in ") + hook + " of " +
                       DescribeComponent(&c));
    }
}

}  // namespace

Scene::Scene(const GameTime& time) : time_(time), routines_(time) {}

Scene::~Scene() {
    // Ends the scene as a game ends it: everything is disabled, then destroyed.
    for (GameObject* root : std::vector<GameObject*>(roots_))
        Destroy(*root);
    // Destroy only queues, so this call runs OnDestroy and frees the objects while the scene's
    // members still exist. Routines without a host are released afterwards, with routines_ itself.
    FreeDestroyed();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
    GameObject& object = *owned;
    // Remembers the slot in objects_, so that FreeObject can remove the object without searching.
    object.storageIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    object.parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(&object);
    } else {
        roots_.push_back(&object);
    }
    // Under an inactive parent the object starts inactive, and components attached to it get no
    // Awake until it is activated.
    object.activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
    updateListDirty_ = true;
    return object;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyed_)
        return;
    object.SetActive(false);
    // Mark the whole subtree, so that nothing below can be found or reactivated.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (auto& c : o->components_)
            c->destroyed_ = true;
        for (GameObject* child : o->children_)
            stack.push_back(child);
    }
    // Only the top of the subtree is queued, since FreeObject takes the descendants with it.
    destroyedObjects_.push_back(&object);
    updateListDirty_ = true;
}

void Scene::Destroy(Component& component) {
    if (component.destroyed_)
        return;
    DeactivateComponent(component, true);
    component.destroyed_ = true;
    // The component stays in its object's list until FreeDestroyed, so loops that are walking that
    // list by index keep their place.
    destroyedComponents_.push_back(&component);
    updateListDirty_ = true;
}

GameObject* Scene::FindObject(const std::string& name) const {
    // Roots and children are pushed in reverse, so the first one is popped first. With roots A and
    // D, and B and C under A, the order is A, B, C, D. Inactive objects are found too.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed_)
            continue;
        if (o->name_ == name)
            return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) {
    ++scene_.buildDepth_;
}

Scene::BuildScope::~BuildScope() {
    // When one prefab function calls another, the inner scope takes the depth from 2 to 1 and
    // returns here; the outer one reaches 0 and wakes the components of both.
    if (--scene_.buildDepth_ > 0)
        return;
    // Awake may build more; those join the end of the list.
    for (size_t i = 0; i < scene_.pendingAwake_.size(); ++i) {
        scene_.ActivateComponent(*scene_.pendingAwake_[i]);
    }
    scene_.pendingAwake_.clear();
}

void Scene::OnAttached(Component& c) {
    updateListDirty_ = true;
    ActivateComponent(c);
}

void Scene::OnComponentEnabledChanged(Component& c) {
    updateListDirty_ = true;
    if (c.enabled_) {
        ActivateComponent(c);
    } else {
        DeactivateComponent(c, false);
    }
}

// Brings a component as far along as its state allows, and can be called repeatedly because each
// step has its own flag. Awake does not depend on enabled_: a component that is disabled on an
// active object is awoken, but waits for OnEnable and Start.
void Scene::ActivateComponent(Component& c) {
    if (c.destroyed_ || !c.object_->activeInHierarchy_)
        return;
    if (buildDepth_ > 0) {
        // The same component may be listed twice, for instance when attached and again when its
        // object is activated. The flags below make the second entry do nothing.
        pendingAwake_.push_back(&c);
        return;
    }
    if (!c.awoken_) {
        // Set before the hook, so that an Awake which leads back here does not run a second time.
        c.awoken_ = true;
        CallHook(c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have changed anything; check again before each step.
    if (c.enabled_ && !c.destroyed_ && !c.onEnableCalled_ && c.object_->activeInHierarchy_) {
        c.onEnableCalled_ = true;
        CallHook(c, "OnEnable", [&] { c.OnEnable(); });
    }
    // False if OnEnable has just disabled the component again; it is then queued when it is next
    // enabled. As started_ is not reset, disabling and enabling later does not repeat Start.
    if (c.onEnableCalled_ && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void Scene::DeactivateComponent(Component& c, bool stopRoutines) {
    // Done whether or not OnDisable is due, because a component that is already disabled may still
    // host running routines.
    if (stopRoutines)
        routines_.StopAll(&c);
    if (c.onEnableCalled_) {
        // Pairs each OnDisable with an earlier OnEnable. Clearing it first keeps a nested
        // deactivation from running the hook twice.
        c.onEnableCalled_ = false;
        CallHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Scene::OnActiveChanged(GameObject& object) {
    updateListDirty_ = true;
    RefreshHierarchyFlags(object);
}

void Scene::OnParentChanged(GameObject& object, GameObject* oldParent, int index) {
    auto& oldList = oldParent != nullptr ? oldParent->children_ : roots_;
    // Removal comes before the index is applied, so within one parent the index counts the
    // remaining siblings. Moving A to 1 in A, B, C leaves B, C and gives B, A, C; index 2 is then
    // past the end and appends, as a negative index does.
    oldList.erase(std::remove(oldList.begin(), oldList.end(), &object), oldList.end());
    auto& newList = object.parent_ != nullptr ? object.parent_->children_ : roots_;
    if (index < 0 || static_cast<size_t>(index) >= newList.size()) {
        newList.push_back(&object);
    } else {
        newList.insert(newList.begin() + index, &object);
    }
    updateListDirty_ = true;
    RefreshHierarchyFlags(object);
}

// Recomputes activeInHierarchy below `object` and runs the hooks of whatever changed.
void Scene::RefreshHierarchyFlags(GameObject& object) {
    bool parentActive = object.parent_ == nullptr || object.parent_->activeInHierarchy_;
    bool now = !object.destroyed_ && object.activeSelf_ && parentActive;
    // With the flag unchanged here, nothing below can have changed either, as descendants depend
    // on this object only through it.
    if (now == object.activeInHierarchy_)
        return;
    if (now) {
        RunActivationHooks(object);
    } else {
        RunDeactivationHooks(object);
    }
}

void Scene::RunActivationHooks(GameObject& object) {
    bool parentActive = object.parent_ == nullptr || object.parent_->activeInHierarchy_;
    // Set before the children are visited, because each child computes its own flag from its
    // parent's.
    object.activeInHierarchy_ = !object.destroyed_ && object.activeSelf_ && parentActive;
    if (!object.activeInHierarchy_)
        return;
    // Hooks may add components or children; index loops see what was there when they began.
    for (size_t i = 0, n = object.components_.size(); i < n; ++i) {
        if (!object.activeInHierarchy_)
            return;  // a hook switched us off again
        ActivateComponent(*object.components_[i]);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        GameObject& child = *object.children_[i];
        if (!object.activeInHierarchy_)
            return;
        // A child that a hook created under this active object already has its flag set and is
        // skipped, as is one switched off by its own activeSelf_.
        if (!child.activeInHierarchy_ && child.activeSelf_)
            RunActivationHooks(child);
    }
}

void Scene::RunDeactivationHooks(GameObject& object) {
    if (!object.activeInHierarchy_)
        return;
    // Cleared before any OnDisable runs, so hooks see the object as inactive and components they
    // attach to it are not awoken. The children's activeSelf_ is left alone, which lets a later
    // activation restore the same subtree.
    object.activeInHierarchy_ = false;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        DeactivateComponent(*object.components_[i], true);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        RunDeactivationHooks(*object.children_[i]);
    }
}

void Scene::RunStarts() {
    // Components enabled by another's Start join the end of the queue and start in this stage.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component& c = *startQueue_[i];
        // Cleared even if the component is skipped below, so that one disabled before its Start
        // can be queued again when it is enabled.
        c.startQueued_ = false;
        if (c.started_ || !c.onEnableCalled_ || c.destroyed_)
            continue;
        c.started_ = true;
        CallHook(c, "Start", [&] { c.Start(); });
    }
    startQueue_.clear();
}

void Scene::RebuildUpdateList() {
    updateListDirty_ = false;
    updateList_.clear();  // keeps its capacity: no allocation in a steady frame
    for (GameObject* root : roots_)
        CollectUpdateList(*root);
}

// Lists parents before their children and drops a whole subtree at its first inactive object.
// Components that have not started are included; the update stages filter them out.
void Scene::CollectUpdateList(GameObject& object) {
    if (!object.activeInHierarchy_)
        return;
    for (auto& c : object.components_) {
        if (c->enabled_ && !c->destroyed_)
            updateList_.push_back(c.get());
    }
    for (GameObject* child : object.children_)
        CollectUpdateList(*child);
}

void Scene::RunUpdates() {
    if (updateListDirty_)
        RebuildUpdateList();
    // The list may be rebuilt by a hook; iterate over what it was when the stage began.
    for (size_t i = 0, n = updateList_.size(); i < n && i < updateList_.size(); ++i) {
        Component& c = *updateList_[i];
        // Checked at the moment of the call, since an earlier Update may have disabled or
        // destroyed this component. Its pointer is still good, as the memory is released only in
        // FreeDestroyed.
        if (c.started_ && c.onEnableCalled_ && !c.destroyed_)
            CallHook(c, "Update", [&] { c.Update(); });
    }
}

void Scene::RunLateUpdates() {
    // Picks up changes made during Update: a started component that was enabled again there gets
    // its LateUpdate in the same frame.
    if (updateListDirty_)
        RebuildUpdateList();
    for (size_t i = 0, n = updateList_.size(); i < n && i < updateList_.size(); ++i) {
        Component& c = *updateList_[i];
        if (c.started_ && c.onEnableCalled_ && !c.destroyed_) {
            CallHook(c, "LateUpdate", [&] { c.LateUpdate(); });
        }
    }
}

void Scene::BroadcastApplicationPause(bool paused) {
    if (updateListDirty_)
        RebuildUpdateList();
    std::vector<Component*> targets = updateList_;
    for (Component* c : targets) {
        // Does not ask for started_, so a component that is enabled but still waiting for Start is
        // told as well.
        if (c->onEnableCalled_ && !c->destroyed_) {
            CallHook(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
        }
    }
}

void Scene::CallDestroyHooks(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // A component that was never awoken gets no OnDestroy, and one destroyed on its own
        // earlier has had this flag cleared already.
        if (c.awoken_)
            CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
        c.awoken_ = false;  // OnDestroy runs once
    }
    for (size_t i = 0; i < object.children_.size(); ++i)
        CallDestroyHooks(*object.children_[i]);
}

// Removes the pointers that would dangle once the component is freed. One component may be
// registered under several types, so the loop over instances_ does not stop at the first match.
// updateList_ is not touched, because FreeDestroyed marks it for a rebuild.
void Scene::Forget(Component& c) {
    std::erase(startQueue_, &c);
    std::erase(pendingAwake_, &c);
    for (auto it = instances_.begin(); it != instances_.end();) {
        it = it->second == &c ? instances_.erase(it) : std::next(it);
    }
}

void Scene::FreeObject(GameObject& object) {
    for (GameObject* child : object.children_) {
        child->parent_ = nullptr;  // freed below; keeps the detach step from touching us
        FreeObject(*child);
    }
    object.children_.clear();
    for (auto& c : object.components_)
        Forget(*c);
    // Read only after the children are freed, since freeing them can move this object to another
    // slot. To free slot 1 of 4, the object in slot 3 is swapped into slot 1 and given that index,
    // then the last slot is popped.
    size_t index = object.storageIndex_;
    std::swap(objects_[index], objects_.back());
    objects_[index]->storageIndex_ = index;
    objects_.pop_back();  // frees the object and its components
}

void Scene::FreeDestroyed() {
    if (destroyedObjects_.empty() && destroyedComponents_.empty())
        return;
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!destroyedComponents_.empty() || !destroyedObjects_.empty()) {
        std::vector<Component*> components;
        // Swapped into a local list because an OnDestroy may call Destroy and append to the
        // member; the outer loop takes up those additions.
        components.swap(destroyedComponents_);
        for (Component* c : components) {
            if (c->awoken_)
                CallHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
            c->awoken_ = false;
        }
        for (Component* c : components) {
            GameObject& owner = *c->object_;
            if (owner.destroyed_)
                continue;  // freed with its object below
            Forget(*c);
            auto& list = owner.components_;
            list.erase(std::find_if(list.begin(), list.end(),
                                    [c](const auto& p) { return p.get() == c; }));
        }

        std::vector<GameObject*> objects;
        // Taken after the component hooks have run, so an object destroyed by one of them is
        // handled in this same round.
        objects.swap(destroyedObjects_);
        // Runs the hooks for the whole batch before anything in it is freed, so an OnDestroy can
        // still reach other objects of the batch.
        for (GameObject* o : objects)
            CallDestroyHooks(*o);
        for (GameObject* o : objects) {
            // An ancestor destroyed in the same frame frees this one with it.
            bool ancestorFreed = false;
            // If B and then its parent A are destroyed in one frame, both are queued. B is skipped
            // here and freed through A; freeing it separately as well would release it twice.
            for (GameObject* p = o->parent_; p != nullptr; p = p->parent_) {
                if (std::find(objects.begin(), objects.end(), p) != objects.end()) {
                    ancestorFreed = true;
                    break;
                }
            }
            if (ancestorFreed)
                continue;
            auto& list = o->parent_ != nullptr ? o->parent_->children_ : roots_;
            std::erase(list, o);
            o->parent_ = nullptr;
            FreeObject(*o);
        }
    }
    updateListDirty_ = true;
}

}  // namespace engine
