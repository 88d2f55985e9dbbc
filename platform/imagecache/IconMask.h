#pragma once

#include <memory>

#include "engine/ui/Sprite.h"

namespace kavo {

// Rounds the corners of a downloaded icon once, when it becomes a picture: JPEG has no alpha,
// so without it the square corners of an icon show in white around the rounded frames it is
// drawn in. The edge is anti-aliased over one pixel.
class IconMask {
  public:
    // Corner radius as a share of the shorter side, the usual rounding of an app icon.
    static constexpr float kRadiusShare = 0.2f;

    // A copy of `pixels` whose corners outside the rounded rectangle are transparent; the
    // alpha of the inside is kept as it was.
    static std::shared_ptr<const engine::PixelBuffer> Rounded(const engine::PixelBuffer& pixels,
                                                              float radiusShare = kRadiusShare);
};

}  // namespace kavo
