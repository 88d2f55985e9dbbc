#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Material.h"
#include "engine/ui/Matrix4x4.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class RectTransform;
class UIRoot;

// What a graphic needs to know to draw itself in one frame.
struct DrawContext {
    UIRoot* root = nullptr;
    Matrix4x4 world;             // the element's local space to the screen
    Rect rect;                   // the element's own rectangle in local space
    float alpha = 1.0f;          // product of the canvas groups above it
    float scale = 1.0f;          // the canvas's scale factor: screen pixels per UI unit
    const Rect* clip = nullptr;  // screen clip rectangle of the masks above it, or null
};

// Base of everything a canvas draws: a colour, an optional material, and whether the element
// catches pointer hits. It needs a RectTransform on its object (added in Awake when missing).
class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // Changes only the alpha of the colour.
    void SetAlpha(float alpha) { color_.a = alpha; }

    // A colour that widgets lay over the graphic for their state (pressed, disabled, ...),
    // multiplied into the colour when drawn, so that it never overwrites the colour itself.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }

    // Whether pointer hits stop at this element.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // Null: the default (normal blending, no tint).
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // The blending used: the material's, or normal.
    BlendMode Blend() const { return material_ ? material_->Blend() : BlendMode::Normal; }

    RectTransform& rectTransform() const;
    // The nearest canvas at or above this object, or null.
    Canvas* canvas() const;

    // Whether a screen point hits this graphic; by default anywhere inside its rectangle.
    virtual bool Raycast(Vector2 screen) const;
    // Appends this graphic's drawing for the frame.
    virtual void Populate(const DrawContext& ctx, DrawList& list) = 0;

  protected:
    void Awake() override;
    // Colour with the material's tint and alpha and the inherited alpha applied.
    Color FinalColor(const DrawContext& ctx) const;

  private:
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
