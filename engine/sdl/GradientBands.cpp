/*
 * Turns a quad with a one-axis gradient into solid rectangles by walking the pixel lines along
 * that axis, colouring each at its centre and merging neighbours whose rounded colours match. One
 * result vector is reused, so a returned list holds only until the next Split.
 */
#include "engine/sdl/GradientBands.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The pixels whose centres lie in [from, to).
void PixelSpan(float from, float to, int& first, int& end) {
    // Half-open, so quads sharing an edge neither overlap nor leave a gap: 0.5 to 2.5 gives first
    // 0 and end 2, that is pixels 0 and 1.
    first = static_cast<int>(std::ceil(from - 0.5f));
    end = static_cast<int>(std::ceil(to - 0.5f));
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

const std::vector<GradientBands::Band>& GradientBands::Split(float x0, float y0, float x1, float y1,
                                                             bool vertical, Colour first,
                                                             Colour second) {
    bands_.clear();
    int px0 = 0, px1 = 0, py0 = 0, py1 = 0;
    PixelSpan(x0, x1, px0, px1);
    PixelSpan(y0, y1, py0, py1);
    if (px1 <= px0 || py1 <= py0)
        return bands_;
    const int from = vertical ? py0 : px0, end = vertical ? py1 : px1;
    const float start = vertical ? y0 : x0, length = vertical ? y1 - y0 : x1 - x0;
    for (int p = from; p < end; ++p) {
        // Past the empty check, length is above zero. Pixel 0 of a length of 4 from 0 gives t =
        // 0.5 / 4 = 0.125.
        const float t = std::clamp((static_cast<float>(p) + 0.5f - start) / length, 0.0f, 1.0f);
        auto lerp = [t](float a, float b) { return ToByte(a + (b - a) * t); };
        const Rgba c{lerp(first.r, second.r), lerp(first.g, second.g), lerp(first.b, second.b),
                     lerp(first.a, second.a)};
        // Neighbouring lines of the same colour share one rectangle.
        if (!bands_.empty() && bands_.back().color == c) {
            (vertical ? bands_.back().h : bands_.back().w) += 1;
            continue;
        }
        if (vertical)
            bands_.push_back({px0, p, px1 - px0, 1, c});
        else
            bands_.push_back({p, py0, 1, py1 - py0, c});
    }
    return bands_;
}

}  // namespace engine
