#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A picture or a flat colour filling the element's rectangle.
// - Simple: the sprite stretched over the rectangle (or fitted, with preserveAspect).
// - Sliced: the sprite's borders keep their size and the middle stretches.
// - Filled: only a part shows, by fillAmount (0..1): from one edge, or as a pie clockwise
//   from the top.
// Without a sprite it draws a solid colour. A vertical gradient can replace the flat colour.
class Image final : public Graphic {
  public:
    enum class Type : uint8_t { Simple, Sliced, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    // Horizontal: from the right when true; vertical: from the top; radial: anticlockwise.
    void SetFillReversed(bool reversed) { fillReversed_ = reversed; }

    // Keeps the sprite's proportions inside the rectangle (Simple only; needs a known size).
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    // Multiplies the border size of sliced sprites (larger: rounder corners).
    void SetPixelsPerUnitMultiplier(float m) { pixelsPerUnitMultiplier_ = m > 0 ? m : 1.0f; }

    // A vertical gradient from `bottom` to `top`, multiplied by the colour; off by default.
    void SetGradient(Color bottom, Color top);
    void ClearGradient() { gradient_ = false; }
    bool hasGradient() const { return gradient_; }
    Color gradientBottom() const { return gradientBottom_; }
    Color gradientTop() const { return gradientTop_; }

    // The alpha of the image's material: a material of its own is made when it has none, so
    // that this changes only this image.
    float materialAlpha() const;
    void SetMaterialAlpha(float alpha);

    void Populate(const DrawContext& ctx, DrawList& list) override;

  private:
    void AddSimple(const DrawContext& ctx, DrawList& list, Rect r, Rect uv, Color c) const;
    void AddSliced(const DrawContext& ctx, DrawList& list, Color c) const;
    void AddRadial(const DrawContext& ctx, DrawList& list, Rect r, Color c) const;

    SpritePtr sprite_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    bool fillReversed_ = false;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1.0f;
    bool gradient_ = false;
    Color gradientBottom_ = Color::White();
    Color gradientTop_ = Color::White();
};

}  // namespace engine
