#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Sprite.h"

namespace kavo {

// A picture like the icons a store serves, for the sample screens: opaque (as a JPEG is) on a
// white ground, with a coloured disc, and rounded as the cache rounds a download. It shows
// what a real icon looks like in its frame without a network.
class SampleIcon {
  public:
    static engine::SpritePtr Photo(std::string name, uint32_t discRgb);
};

}  // namespace kavo
