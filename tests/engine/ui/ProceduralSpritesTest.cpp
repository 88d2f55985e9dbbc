// The procedural sprites' pixels, pinned by a fingerprint of each: the shapes are painted a
// quarter at a time and mirrored, which must give the same pixels as painting every one, at
// odd sizes (a middle row and column of their own) and even ones alike.
#include "engine/ui/ProceduralSprites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/ui/Sprite.h"

namespace engine {
namespace {

uint64_t Fingerprint(const PixelBuffer& pixels) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (uint8_t byte : pixels.rgba)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

TEST(ProceduralSpritesTest, EachShapeKeepsItsPixelsAtOddAndEvenSizes) {
    struct Case {
        const char* what;
        std::function<SpritePtr()> make;
        int size;
        uint64_t fingerprint;
    };
    const Case cases[] = {
        {"circle 7", [] { return ProceduralSprites::Circle(7); }, 7, 0xf7d36919fd13908full},
        {"circle 64", [] { return ProceduralSprites::Circle(64); }, 64, 0x1bdae069d2f5eff3ull},
        {"ring 9/2", [] { return ProceduralSprites::Ring(9, 2); }, 9, 0xceef77b616f383eull},
        {"ring 48/3", [] { return ProceduralSprites::Ring(48, 3); }, 48, 0xe65edb6e55639353ull},
        {"glow 33", [] { return ProceduralSprites::Glow(33); }, 33, 0xdb30939b4451a48full},
        {"glow 128", [] { return ProceduralSprites::Glow(128); }, 128, 0x5701815900d989e3ull},
        {"rounded 5", [] { return ProceduralSprites::RoundedRect(5); }, 12, 0xa5aa1def71fde393ull},
        {"outline 6/2", [] { return ProceduralSprites::RoundedOutline(6, 2); }, 14,
         0xd3572b360e66fa33ull},
        {"shadow 4/3", [] { return ProceduralSprites::SoftShadow(4, 3); }, 16,
         0xe96c789de68bb263ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SpritePtr sprite = c.make();
        ASSERT_NE(sprite, nullptr);
        const PixelBuffer* pixels = sprite->Pixels();
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->width, c.size);
        EXPECT_EQ(pixels->height, c.size);
        EXPECT_EQ(Fingerprint(*pixels), c.fingerprint);
    }
}

// A sliced image leaves out the centre of an outline that says it is clear: it must be.
TEST(ProceduralSpritesTest, AnOutlineSaysItsCentreIsClearOnlyWhenItIs) {
    for (const auto& [radius, thickness] :
         {std::pair{6, 2}, std::pair{16, 3}, std::pair{4, 3}, std::pair{4, 4}, std::pair{3, 6}}) {
        SCOPED_TRACE(std::to_string(radius) + "/" + std::to_string(thickness));
        const SpritePtr outline = ProceduralSprites::RoundedOutline(radius, thickness);
        const PixelBuffer& pixels = *outline->Pixels();
        const int mid = pixels.width / 2;
        const bool clear = pixels.At(mid, mid)[3] == 0 && pixels.At(mid - 1, mid - 1)[3] == 0;
        EXPECT_EQ(outline->Border().clearCentre, thickness < radius);
        if (outline->Border().clearCentre) {
            EXPECT_TRUE(clear);
        }
    }
}

TEST(ProceduralSpritesTest, APaintedSpriteIsPaintedOnceWhenItsPixelsAreFirstAskedFor) {
    struct Case {
        const char* what;
        int paintedWidth;
        bool hasPixels;
    };
    for (const Case& c : {Case{"as promised", 6, true}, Case{"another size", 5, false},
                          Case{"nothing", 0, false}}) {
        SCOPED_TRACE(c.what);
        int paints = 0;
        const SpritePtr sprite =
            Sprite::Painted("test", 6, 4, [&]() -> std::shared_ptr<PixelBuffer> {
                ++paints;
                if (c.paintedWidth == 0)
                    return nullptr;
                PixelBuffer pixels(c.paintedWidth, 4);
                pixels.At(0, 0)[3] = 200;
                return std::make_shared<PixelBuffer>(std::move(pixels));
            });
        // Its size is known before it is painted (layout asks for it on a screen not shown).
        EXPECT_EQ(sprite->Width(), 6);
        EXPECT_EQ(sprite->Height(), 4);
        EXPECT_EQ(paints, 0);
        EXPECT_EQ(sprite->Pixels() != nullptr, c.hasPixels);
        EXPECT_EQ(sprite->Pixels() != nullptr, c.hasPixels);
        EXPECT_EQ(paints, 1);
        if (c.hasPixels) {
            EXPECT_EQ(sprite->Pixels()->At(0, 0)[3], 200);
        }
        EXPECT_TRUE(sprite->Path().empty());
    }
}

}  // namespace
}  // namespace engine
