/*
 * Gives drawn elements their rectangle, nearest canvas, rectangular hit test and final colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    for (GameObject* o = &gameObject(); o != nullptr; o = o->Parent()) {
        if (auto* c = o->GetComponent<Canvas>())
            return c;
    }
    return nullptr;
}

bool Graphic::Raycast(Vector2 screen) const {
    return rectTransform().ContainsScreenPoint(screen);
}

void Graphic::Awake() {
    // Called only for its effect of adding a RectTransform when the object lacks one.
    RectTransform::Of(gameObject());
}

Color Graphic::FinalColor(const DrawContext& ctx) const {
    Color c = color_ * stateTint_;
    if (material_) {
        c = c * material_->Tint();
        // Alphas multiply: with opaque colours and tints, a material alpha of 0.5 under groups
        // totalling 0.5 gives 0.25.
        c.a *= material_->Alpha();
    }
    c.a *= ctx.alpha;
    return c;
}

}  // namespace engine
