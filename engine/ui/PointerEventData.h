#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Graphic;

// One pointer's state as the event system tracks it, handed to every pointer handler.
// Object pointers are valid during the call; handlers must not keep them.
struct PointerEventData {
    // Pointer identities: the mouse, fingers (0, 1, ...), and the synthetic pointer of
    // programmatic taps and drags.
    static constexpr int kMouse = -1;
    static constexpr int kSynthetic = -100;

    int pointerId = kMouse;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // movement since the previous event of this pointer
    Vector2 pressPosition;  // where the press began
    Vector2 scrollDelta;    // wheel movement, for scroll events
    double pressTime = 0.0;

    GameObject* pointerEnter = nullptr;     // the top-most object under the pointer
    GameObject* pointerPress = nullptr;     // the object that took the press (down/up/click)
    GameObject* rawPointerPress = nullptr;  // the object hit at the press
    GameObject* pointerDrag = nullptr;      // the object that takes drag events
    Graphic* pressGraphic = nullptr;        // the graphic hit at the press

    bool pressed = false;
    bool eligibleForClick = false;  // false once the pointer moved past the drag threshold
    bool dragging = false;
    int clickCount = 0;
    // Objects that have had pointer-enter and are owed pointer-exit, nearest first.
    std::vector<GameObject*> hovered;
    // A handler sets this to stop the event from going further up the tree.
    bool used = false;
};

}  // namespace engine
