#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// How a graphic is laid over what is already drawn.
enum class BlendMode : uint8_t {
    Normal,    // alpha blending
    Additive,  // light added to what is below: glow
};

// Shared drawing properties of a group of graphics. Graphics hold materials by shared
// pointer, so a change of a shared material's alpha shows on every graphic that uses it;
// Clone gives a per-run copy that can change without touching the authored one.
class Material {
  public:
    explicit Material(std::string name, BlendMode blend = BlendMode::Normal)
        : name_(std::move(name)), blend_(blend) {}

    const std::string& Name() const { return name_; }
    // The material's alpha, multiplied into every graphic that uses it.
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; }
    // A colour multiplied into every graphic that uses it.
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  private:
    std::string name_;
    BlendMode blend_;
    float alpha_ = 1.0f;
    Color tint_ = Color::White();
};

}  // namespace engine
