/*
 * Turns pointer, scroll and key input into handler calls on UI objects. Input calls first drop
 * stored objects that are no longer live; down, move and up then hit test, and dispatch from the
 * object they find. A press is recorded at pointer-down, may become a drag on later moves, and is
 * closed by EndPress. Each pointer has its own state in pointers_, while the selected object is
 * shared. FindHandler picks a target by walking up the tree, and Execute calls the matching
 * enabled components on that one object.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {

// The first enabled component of `object` that implements I.
template <class I>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()) != nullptr)
            return true;
    }
    return false;
}

// The nearest object at or above `object` with an enabled I.
template <class I>
GameObject* FindHandler(GameObject* object) {
    for (GameObject* o = object; o != nullptr; o = o->Parent()) {
        if (HasHandler<I>(*o))
            return o;
    }
    return nullptr;
}

// Calls every enabled I on `object`; true when there was one.
template <class I, class F>
bool Execute(GameObject* object, F&& call) {
    if (object == nullptr)
        return false;
    bool any = false;
    // Copy: a handler may add or remove components.
    std::vector<Component*> components;
    for (const auto& c : object->Components())
        components.push_back(c.get());
    for (Component* c : components) {
        // Checked just before the call, since an earlier handler in this loop may have disabled
        // the component.
        if (!c->isActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<I*>(c)) {
            call(*h);
            any = true;
        }
    }
    return any;
}

// An inactive object is left out with its whole subtree, so stored pointers into it are dropped
// just like those to destroyed objects.
void CollectLive(GameObject& object, std::unordered_set<const GameObject*>& live) {
    if (!object.activeInHierarchy())
        return;
    live.insert(&object);
    for (GameObject* child : object.Children())
        CollectLive(*child, live);
}

}  // namespace

// Creates the state on first use. A std::map keeps references to its elements valid across
// insertions, so a handler that brings in another pointer does not invalidate this one.
PointerEventData& EventSystem::State(int pointerId) {
    auto [it, inserted] = pointers_.try_emplace(pointerId);
    if (inserted)
        it->second.pointerId = pointerId;
    return it->second;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screen) const {
    return root_.HitTest(screen);
}

GameObject* EventSystem::ObjectAt(Vector2 screen) const {
    auto hits = root_.HitTest(screen);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

// Unlike ObjectAt, this also records the result in pointerEnter, which is null when nothing is
// hit.
GameObject* EventSystem::Hit(PointerEventData& p) {
    auto hits = root_.HitTest(p.position);
    p.pointerEnter = hits.empty() ? nullptr : &hits.front()->gameObject();
    return p.pointerEnter;
}

// Compares stored addresses with the live set and never dereferences them, because the objects may
// already be destroyed.
void EventSystem::ForgetDeadObjects() {
    std::unordered_set<const GameObject*> live;
    for (Canvas* c : root_.Canvases())
        CollectLive(c->gameObject(), live);
    auto keep = [&](GameObject*& o) {
        if (o != nullptr && live.count(o) == 0)
            o = nullptr;
    };
    for (auto& [id, p] : pointers_) {
        keep(p.pointerEnter);
        keep(p.pointerPress);
        keep(p.rawPointerPress);
        keep(p.pointerDrag);
        // The live set holds objects, not graphics, so the pressed graphic is dropped along with
        // the object it was found on.
        if (p.rawPointerPress == nullptr)
            p.pressGraphic = nullptr;
        p.hovered.erase(std::remove_if(p.hovered.begin(), p.hovered.end(),
                                       [&](GameObject* o) { return live.count(o) == 0; }),
                        p.hovered.end());
        if (p.pointerDrag == nullptr)
            p.dragging = false;
    }
    if (selected_ != nullptr && live.count(selected_) == 0) {
        // No OnDeselect is sent, as the old object may no longer exist; listeners still learn that
        // the selection changed.
        selected_ = nullptr;
        selectionChanged_.Invoke();
    }
}

// Compares the old and new chains of hovered objects, each running from the innermost object to
// the root. Moving from button A to button B in the same panel sends exit to A and enter to B, and
// nothing to the panel, which is in both chains. Exits run innermost first, enters outermost
// first.
void EventSystem::UpdateHover(PointerEventData& p, GameObject* over) {
    std::vector<GameObject*> chain;
    for (GameObject* o = over; o != nullptr; o = o->Parent())
        chain.push_back(o);
    std::vector<GameObject*> old = p.hovered;
    // Stored before any handler runs, so handlers already see the new chain.
    p.hovered = chain;
    for (GameObject* o : old) {
        if (std::find(chain.begin(), chain.end(), o) == chain.end()) {
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (std::find(old.begin(), old.end(), *it) == old.end()) {
            Execute<IPointerEnterHandler>(*it,
                                          [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
        }
    }
}

void EventSystem::PointerDown(int pointerId, Vector2 screen) {
    ForgetDeadObjects();
    PointerEventData& p = State(pointerId);
    if (p.pressed)
        EndPress(p, p.pointerEnter, false);  // a lost release: end the old press quietly
    // Must precede the assignment to position, which still holds the previous point here.
    p.delta = screen - p.position;
    p.position = screen;
    p.pressPosition = screen;
    p.pressed = true;
    p.eligibleForClick = true;
    p.dragging = false;
    p.used = false;
    GameObject* over = Hit(p);
    auto hits = root_.HitTest(screen);
    p.pressGraphic = hits.empty() ? nullptr : hits.front();
    UpdateHover(p, over);

    GameObject* selectable = FindHandler<ISelectHandler>(over);
    if (selectable != selected_)
        SetSelected(selectable);

    GameObject* press = FindHandler<IPointerDownHandler>(over);
    if (press != nullptr) {
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    } else {
        press = FindHandler<IPointerClickHandler>(over);
    }
    p.pointerPress = press;
    // The object actually hit, kept even when no handler takes the press.
    p.rawPointerPress = over;
    p.pointerDrag = FindHandler<IDragHandler>(over);
    if (p.pointerDrag != nullptr) {
        Execute<IInitializePotentialDragHandler>(
            p.pointerDrag,
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
    }
}

void EventSystem::PointerMove(int pointerId, Vector2 screen) {
    ForgetDeadObjects();
    PointerEventData& p = State(pointerId);
    p.delta = screen - p.position;
    p.position = screen;
    GameObject* over = Hit(p);
    if (!p.pressed) {
        // Only the mouse hovers without a press; a finger that is up is nowhere.
        if (pointerId == PointerEventData::kMouse)
            UpdateHover(p, over);
        return;
    }
    UpdateHover(p, over);
    if (!p.dragging) {
        // Measured from the press point, not the last move, so small steps add up. With a
        // threshold of 10 and a press at (100, 100), a move to (106, 100) is 6 away and can still
        // click; (106, 108) is 10 away and starts the drag.
        const float moved = Vector2::Distance(screen, p.pressPosition);
        // The first test matters for a threshold of 0: a move that stays on the press point must
        // not start a drag.
        if (moved > 0.0f && moved >= static_cast<float>(dragThreshold_)) {
            // Cleared even without a drag handler, so a long slide does not end in a click.
            p.eligibleForClick = false;
            if (p.pointerDrag != nullptr) {
                p.dragging = true;
                Execute<IBeginDragHandler>(p.pointerDrag,
                                           [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
            }
            if (p.pointerPress != nullptr && p.pointerPress != p.pointerDrag &&
                p.pointerDrag != nullptr) {
                Execute<IPointerUpHandler>(p.pointerPress,
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
                // Its pointer-up has just been sent; clearing the owner keeps EndPress from
                // sending a second one.
                p.pointerPress = nullptr;
            }
        }
    }
    // The move that crosses the threshold sends begin-drag and then its first drag as well.
    if (p.dragging && p.pointerDrag != nullptr) {
        Execute<IDragHandler>(p.pointerDrag, [&](IDragHandler& h) { h.OnDrag(p); });
    }
}

void EventSystem::EndPress(PointerEventData& p, GameObject* over, bool allowClick) {
    if (p.pointerPress != nullptr) {
        Execute<IPointerUpHandler>(p.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    }
    // The nearest click handler under the release must be the press owner itself. If a child took
    // pointer-down and only its parent handles clicks, the two differ and no click is sent.
    if (allowClick && p.pointerPress != nullptr && p.eligibleForClick &&
        FindHandler<IPointerClickHandler>(over) == p.pointerPress) {
        ++p.clickCount;
        Execute<IPointerClickHandler>(p.pointerPress,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    }
    if (p.dragging && p.pointerDrag != nullptr) {
        Execute<IEndDragHandler>(p.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    }
    // Reset only after the handlers have run, so that they can still read the press and drag
    // state.
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;
    p.pressGraphic = nullptr;
}

void EventSystem::PointerUp(int pointerId, Vector2 screen) {
    ForgetDeadObjects();
    PointerEventData& p = State(pointerId);
    p.delta = screen - p.position;
    p.position = screen;
    GameObject* over = Hit(p);
    if (!p.pressed)
        return;
    EndPress(p, over, true);
    // A lifted finger hovers over nothing, so a null target sends exit to its whole chain; the
    // mouse stays over what it hit.
    UpdateHover(p, pointerId == PointerEventData::kMouse ? over : nullptr);
}

void EventSystem::PointerCancel(int pointerId) {
    ForgetDeadObjects();
    // Looked up without State, so cancelling an unknown pointer does not create an entry for it.
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end())
        return;
    PointerEventData& p = it->second;
    // The press owner still gets pointer-up and a running drag its end-drag; only the click is
    // withheld.
    if (p.pressed)
        EndPress(p, nullptr, false);
    UpdateHover(p, nullptr);
}

void EventSystem::Scroll(Vector2 screen, Vector2 delta) {
    ForgetDeadObjects();
    PointerEventData& p = State(PointerEventData::kMouse);
    p.position = screen;
    p.scrollDelta = delta;
    GameObject* target = FindHandler<IScrollHandler>(Hit(p));
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(p); });
    // Zeroed again so that the scroll amount is set only while OnScroll handlers run.
    p.scrollDelta = {};
}

void EventSystem::Tap(Vector2 screen) {
    // Moving there first makes the press report a zero delta instead of the jump from the
    // pointer's last position.
    PointerMove(PointerEventData::kSynthetic, screen);
    PointerDown(PointerEventData::kSynthetic, screen);
    PointerUp(PointerEventData::kSynthetic, screen);
}

void EventSystem::Drag(Vector2 from, Vector2 to, int steps) {
    // At least one move is made, which also avoids dividing by zero. Four steps from x = 0 to x =
    // 80 move to 20, 40, 60 and 80, so the last move lands on the target.
    steps = std::max(steps, 1);
    PointerDown(PointerEventData::kSynthetic, from);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        PointerMove(PointerEventData::kSynthetic, from + (to - from) * t);
    }
    PointerUp(PointerEventData::kSynthetic, to);
}

void EventSystem::SetSelected(GameObject* object) {
    if (object == selected_)
        return;
    GameObject* old = selected_;
    // Changed before the handlers run, so OnDeselect already sees the new selection.
    selected_ = object;
    Execute<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
    // An OnDeselect handler may itself have moved the focus; the object asked for here is then no
    // longer selected and must not get OnSelect.
    if (selected_ == object) {
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    }
    selectionChanged_.Invoke();
}

bool EventSystem::WantsTextInput() const {
    return selected_ != nullptr && selected_->activeInHierarchy() &&
           HasHandler<ITextInputHandler>(*selected_);
}

void EventSystem::SendText(std::string_view utf8) {
    // Clears a selection that is no longer live; Execute then ignores the null.
    ForgetDeadObjects();
    Execute<ITextInputHandler>(selected_, [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::SendKey(EditKey key) {
    ForgetDeadObjects();
    Execute<ITextInputHandler>(selected_, [&](ITextInputHandler& h) { h.OnEditKey(key); });
}

}  // namespace engine
