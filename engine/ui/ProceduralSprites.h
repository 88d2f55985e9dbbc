#pragma once

#include "engine/ui/Sprite.h"

namespace engine {

// Shapes drawn in code, for panels and widgets that need no artwork: white, so that an
// image's colour tints them, with smooth (anti-aliased) edges.
namespace ProceduralSprites {

// A rounded rectangle as a sliced sprite: the corners keep `radius` pixels when stretched.
SpritePtr RoundedRect(int radius);
// The outline of a rounded rectangle, `thickness` pixels wide, sliced like RoundedRect.
SpritePtr RoundedOutline(int radius, int thickness);
// A filled circle `diameter` pixels across.
SpritePtr Circle(int diameter);
// A ring: a circle outline `thickness` pixels wide.
SpritePtr Ring(int diameter, int thickness);
// A soft round light that fades to nothing at its edge, for additive glow.
SpritePtr Glow(int diameter);
// A soft shadow of a rounded rectangle: sliced, `blur` pixels of fade outside `radius`.
SpritePtr SoftShadow(int radius, int blur);

}  // namespace ProceduralSprites

}  // namespace engine
