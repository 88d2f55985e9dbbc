#include "platform/imagecache/IconMask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/platform/imagecache/CacheRig.h"

namespace kavo::testing {
namespace {

// An opaque picture, as every JPEG decodes.
engine::PixelBuffer Opaque(int w, int h) {
    engine::PixelBuffer pixels(w, h);
    for (size_t i = 0; i < pixels.rgba.size(); ++i)
        pixels.rgba[i] = 255;
    return pixels;
}

struct MaskCase {
    int width;
    int height;
};

class IconMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(IconMaskTest, ClearsTheFourCornersAndKeepsTheCentreAndTheEdgesOpaque) {
    const MaskCase c = GetParam();
    const auto masked = IconMask::Rounded(Opaque(c.width, c.height));
    ASSERT_EQ(masked->width, c.width);
    ASSERT_EQ(masked->height, c.height);
    const int w = c.width - 1;
    const int h = c.height - 1;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{w, 0}, std::pair{0, h}, std::pair{w, h}})
        EXPECT_EQ(masked->At(x, y)[3], 0) << x << "," << y;
    // The middle of every side lies on the straight part of the outline.
    for (auto [x, y] : {std::pair{w / 2, h / 2}, std::pair{w / 2, 0}, std::pair{w / 2, h},
                        std::pair{0, h / 2}, std::pair{w, h / 2}})
        EXPECT_EQ(masked->At(x, y)[3], 255) << x << "," << y;
    // Colour is left alone; only coverage changes.
    EXPECT_EQ(masked->At(0, 0)[0], 255);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconMaskTest,
                         ::testing::Values(MaskCase{128, 128}, MaskCase{512, 512},
                                           MaskCase{200, 60}, MaskCase{40, 24}));

TEST(IconMaskEdgeTest, FadesAlongTheArcAndKeepsAlphaThatWasAlreadyLower) {
    engine::PixelBuffer pixels = Opaque(100, 100);
    pixels.At(50, 50)[3] = 40;
    const auto masked = IconMask::Rounded(pixels);
    EXPECT_EQ(masked->At(50, 50)[3], 40);
    // Radius 20: the diagonal crosses the arc near (5.9, 5.9); the pixels around it are partly
    // covered, the ones inside fully.
    const int onArc = masked->At(5, 5)[3] + masked->At(6, 6)[3];
    EXPECT_GT(onArc, 0);
    EXPECT_LT(onArc, 2 * 255);
    EXPECT_EQ(masked->At(8, 8)[3], 255);
    // A picture too small to round, and an empty one, come through whole.
    EXPECT_EQ(IconMask::Rounded(Opaque(1, 1))->At(0, 0)[3], 255);
    EXPECT_TRUE(IconMask::Rounded(engine::PixelBuffer{})->rgba.empty());
}

TEST(IconMaskEdgeTest, TheCacheGivesDownloadedPicturesRoundedCorners) {
    CacheRig rig;
    rig.database.Initialize(*rig.owner);
    rig.database.RequestDownload("http://127.0.0.1:8787/static/icons/game_icon.jpg");
    rig.transport.Reply(200, TinyImageCodec::Picture(64, 64, TinyImageCodec::Kind::Jpeg));
    rig.runner.Step(2);
    const auto found = rig.database.Images().find("game_icon");
    ASSERT_NE(found, rig.database.Images().end());
    const engine::PixelBuffer* pixels = found->second->Pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->At(0, 0)[3], 0);
    EXPECT_EQ(pixels->At(32, 32)[3], 0x7f);
}

}  // namespace
}  // namespace kavo::testing
