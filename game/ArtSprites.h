#pragma once

#include "engine/ui/Sprite.h"

namespace Numbrawl {

// Shapes of the play screen drawn in code, white so that an image's colour tints them.
namespace ArtSprites {

// A rounded rectangle of exactly `width` x `height` pixels with corner radius `radius`, for
// images that are filled part way (a sliced sprite cannot be cut), such as the try-again
// button's countdown fill. Equal requests share one sprite.
engine::SpritePtr RoundedBar(int width, int height, int radius);

}  // namespace ArtSprites

}  // namespace Numbrawl
