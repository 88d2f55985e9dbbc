// A gradient filled as bands must cover the pixels the quad's triangles cover, in the colour
// each line's centre has, with lines of one colour merged.
#include "engine/sdl/GradientBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

using Band = GradientBands::Band;

struct Case {
    const char* name;
    float x0, y0, x1, y1;
    bool vertical;
    // Pixels covered; a centre on the top or left edge counts, one on the bottom or right not.
    int firstX, firstY, endX, endY;
};

class GradientBandsCoverage : public ::testing::TestWithParam<Case> {};

TEST_P(GradientBandsCoverage, CoversThePixelsWhoseCentresAreInside) {
    const Case& k = GetParam();
    GradientBands bands;
    const auto& out = bands.Split(k.x0, k.y0, k.x1, k.y1, k.vertical, {0, 0, 0, 1}, {1, 1, 1, 1});
    ASSERT_FALSE(out.empty());
    int minX = out.front().x, minY = out.front().y, maxX = 0, maxY = 0;
    long area = 0;
    for (const Band& b : out) {
        minX = std::min(minX, b.x);
        minY = std::min(minY, b.y);
        maxX = std::max(maxX, b.x + b.w);
        maxY = std::max(maxY, b.y + b.h);
        area += static_cast<long>(b.w) * b.h;
    }
    EXPECT_EQ(minX, k.firstX);
    EXPECT_EQ(minY, k.firstY);
    EXPECT_EQ(maxX, k.endX);
    EXPECT_EQ(maxY, k.endY);
    // No pixel is filled twice: blended bands would otherwise darken.
    EXPECT_EQ(area, static_cast<long>(k.endX - k.firstX) * (k.endY - k.firstY));
}

INSTANTIATE_TEST_SUITE_P(
    Quads, GradientBandsCoverage,
    ::testing::Values(Case{"WholeScreen", 0, 0, 540, 960, true, 0, 0, 540, 960},
                      Case{"HalfPixels", 10.5f, 20.4f, 30.6f, 40.5f, true, 10, 20, 31, 40},
                      Case{"Sideways", 3, 4, 103, 54, false, 3, 4, 103, 54}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(GradientBands, LinesTakeTheColourAtTheirCentreAndMergeWhenAlike) {
    GradientBands bands;
    // 0 to 255 over 256 lines: each line a step of its own.
    const auto& steps = bands.Split(0, 0, 4, 256, true, {0, 0, 0, 1}, {1, 0.5f, 0, 1});
    ASSERT_EQ(steps.size(), 256u);
    EXPECT_EQ(steps.front().color.r, 0);  // centre 0.5 of 256: rounds to 0
    EXPECT_EQ(steps.back().color.r, 255);
    EXPECT_EQ(steps[128].color.r, 128);
    EXPECT_EQ(steps[128].color.a, 255);
    // One colour throughout: a single band.
    const auto& flat =
        bands.Split(0, 0, 100, 100, false, {0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1});
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0].w, 100);
    EXPECT_EQ(flat[0].h, 100);
}

TEST(GradientBands, AQuadCoveringNoPixelCentreGivesNothing) {
    GradientBands bands;
    EXPECT_TRUE(bands.Split(10.6f, 0, 11.4f, 50, true, {0, 0, 0, 1}, {1, 1, 1, 1}).empty());
    EXPECT_TRUE(bands.Split(0, 0, 0, 50, false, {0, 0, 0, 1}, {1, 1, 1, 1}).empty());
}

}  // namespace
}  // namespace engine
