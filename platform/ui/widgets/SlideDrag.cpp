/*
 * Looks for the slider from its own object upwards and remembers the first one found; the three
 * handlers pass their events on to it. Find runs in Awake and again from OnBeginDrag while none is
 * known.
 */
#include "platform/ui/widgets/SlideDrag.h"

#include "engine/core/GameObject.h"
#include "platform/ui/widgets/Slide.h"

namespace kavo {

void SlideDrag::Awake() {
    Find();
}

void SlideDrag::Find() {
    for (engine::GameObject* o = &gameObject(); o != nullptr && _slide == nullptr;
         o = o->Parent()) {
        for (const auto& c : o->Components()) {
            // The cast accepts any class derived from Slide.
            if (auto* s = dynamic_cast<Slide*>(c.get())) {
                _slide = s;
                break;
            }
        }
    }
}

void SlideDrag::OnBeginDrag(engine::PointerEventData& e) {
    if (_slide == nullptr)
        Find();  // a slider added after this object awoke
    if (_slide != nullptr)
        _slide->BeginDrag(e);
}

void SlideDrag::OnDrag(engine::PointerEventData& e) {
    if (_slide != nullptr)
        _slide->Drag(e);
}

void SlideDrag::OnEndDrag(engine::PointerEventData& e) {
    if (_slide != nullptr)
        _slide->EndDrag(e);
}

}  // namespace kavo
