#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;
class Graphic;
class UIRoot;

// Turns pointer and keyboard input into UI events. Real pointers (mouse and touch, fed by the
// backend) and programmatic taps and drags go through the same three calls and the same hit
// test, so a scripted tap does exactly what a finger does.
//
// Rules:
// - One hit test per pointer event: the top-most graphic under the point (reverse drawing
//   order) that catches hits; canvases without an input receiver, canvas groups that block
//   no hits and masks are honoured.
// - Press: pointer-down goes to the nearest handler up the tree from the hit object; that
//   object (or, without one, the nearest click handler) owns the press. Pressing moves
//   keyboard focus to the nearest selectable object up the tree, or drops it.
// - Once the pointer has moved the drag threshold (or more) from where it was pressed, the
//   press can no longer click; begin-drag, drag and end-drag go to the nearest drag handler up
//   the tree from the pressed object, and a press owner that is not the drag handler gets its
//   pointer-up at once.
// - Release: pointer-up to the press owner; a click when the release is over the same click
//   handler and the press is still eligible; then end-drag.
// - Enter and exit follow the pointer for the mouse, and for fingers while they touch.
class EventSystem {
  public:
    explicit EventSystem(UIRoot& root) : root_(root) {}

    // Distance in screen pixels a press must move before it becomes a drag (and stops being
    // a click).
    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // Pointer input in screen pixels (origin bottom-left, y up).
    void PointerDown(int pointerId, Vector2 screen);
    // Moves a pointer: hover for the mouse, drag for a pressed pointer.
    void PointerMove(int pointerId, Vector2 screen);
    void PointerUp(int pointerId, Vector2 screen);
    // The pointer went away (focus lost, touch cancelled): drags end, nothing clicks.
    void PointerCancel(int pointerId);
    // Wheel or two-finger scroll at a point.
    void Scroll(Vector2 screen, Vector2 delta);

    // A programmatic tap: press and release at one point.
    void Tap(Vector2 screen);
    // A programmatic drag: press at `from`, `steps` moves to `to`, release there.
    void Drag(Vector2 from, Vector2 to, int steps = 8);

    // Graphics under a screen point, top-most first.
    std::vector<Graphic*> RaycastAll(Vector2 screen) const;
    // The object of the top-most graphic under a point, or null.
    GameObject* ObjectAt(Vector2 screen) const;
    // Whether a pointer is over any UI element that catches hits.
    bool IsPointerOverUI(Vector2 screen) const { return ObjectAt(screen) != nullptr; }
    // The state of a pointer, or null when it is unknown.
    const PointerEventData* Pointer(int pointerId) const;

    // Keyboard focus.
    GameObject* currentSelected() const { return selected_; }
    // Moves focus: deselect to the old object, select to the new one (null: none).
    void SetSelected(GameObject* object);
    // True while the focused object takes text (the backend shows the keyboard).
    bool WantsTextInput() const;
    void SendText(std::string_view utf8);
    void SendKey(EditKey key);
    // Raised after focus moved.
    Event<>& SelectionChanged() { return selectionChanged_; }

  private:
    PointerEventData& State(int pointerId);
    GameObject* Hit(PointerEventData& p);
    void UpdateHover(PointerEventData& p, GameObject* over);
    void EndPress(PointerEventData& p, GameObject* over, bool allowClick);
    // Forgets objects that were destroyed or left the UI since they were stored.
    void ForgetDeadObjects();

    UIRoot& root_;
    int dragThreshold_ = 10;
    std::map<int, PointerEventData> pointers_;
    GameObject* selected_ = nullptr;
    Event<> selectionChanged_;
};

}  // namespace engine
