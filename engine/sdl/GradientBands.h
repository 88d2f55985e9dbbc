#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Splits an untextured axis-aligned quad whose colour changes along one axis only (a backdrop's
// vertical gradient) into bands of one colour each. Filling a few hundred rectangles is far
// cheaper for the software renderer than interpolating two triangles over the screen, and
// every pixel gets the colour the triangles give its centre (to within rounding).
class GradientBands {
  public:
    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Rgba&) const = default;
    };
    struct Band {
        int x = 0, y = 0, w = 0, h = 0;  // whole pixels, SDL's y down
        Rgba color;
    };
    // Colour components 0..1 at the quad's edges.
    struct Colour {
        float r = 0, g = 0, b = 0, a = 0;
    };

    // The quad spans x0..x1, y0..y1 (SDL pixels, y down). `vertical` gradients go from
    // `first` at y0 to `second` at y1; otherwise from `first` at x0 to `second` at x1.
    // Covers the pixels whose centres lie inside, as the triangles would.
    const std::vector<Band>& Split(float x0, float y0, float x1, float y1, bool vertical,
                                   Colour first, Colour second);

  private:
    std::vector<Band> bands_;
};

}  // namespace engine
