/*
 * Checks an on-disk store of rasterised pictures that is looked up by source text and size. Each
 * test starts from an empty folder and a small surface with known pixels, keeps it, and asks for
 * it again. The first test compares what comes back and tries lookups that must miss. The second
 * spoils the kept file in several ways and expects a miss, then a working entry once the picture
 * is kept again.
 */
#include "engine/sdl/PictureCache.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace engine {
namespace {

class PictureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove_all(folder_);
        raster_.reset(SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_NE(raster_, nullptr);
        // Red grows by 10 a column and blue by 15 a row, so no two pixels are alike and a shifted
        // row or column would show. The last pixel, x = 23 and y = 15, is 0x80E600E1. Rows are
        // reached through the pitch, since a surface may pad them.
        for (int y = 0; y < 16; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(raster_->pixels) +
                                                    static_cast<size_t>(y) * raster_->pitch);
            for (int x = 0; x < 24; ++x)
                row[x] = 0x80000000u | static_cast<uint32_t>(x * 10) << 16 |
                         static_cast<uint32_t>(y * 15);
        }
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Returns an empty path when the folder holds nothing. A second entry fails the test but does
    // not stop it, and the entry read last is returned.
    std::filesystem::path OnlyFile() const {
        std::filesystem::path only;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            EXPECT_TRUE(only.empty()) << "more than one file kept";
            only = entry.path();
        }
        return only;
    }

    std::filesystem::path folder_ = std::filesystem::path(NUMBRAWL_BINARY_DIR) /
                                    ("picture_cache_" + std::to_string(::getpid()));
    SurfaceHandle raster_;
};

TEST_F(PictureCacheTest, GivesBackThePixelsKeptForTheSameSourceAndSize) {
    const PictureCache cache(folder_);
    const std::string source = "<svg>one</svg>";
    ASSERT_TRUE(cache.Keep(source, 24, 16, raster_.get()));
    const SurfaceHandle back = cache.Find(source, 24, 16);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->w, 24);
    ASSERT_EQ(back->h, 16);
    // Every pixel as it was, whatever the surface's own layout.
    SurfaceHandle expected(SDL_ConvertSurfaceFormat(raster_.get(), back->format->format, 0));
    ASSERT_NE(expected, nullptr);
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(
            std::memcmp(static_cast<uint8_t*>(back->pixels) + y * back->pitch,
                        static_cast<uint8_t*>(expected->pixels) + y * expected->pitch, 24 * 4),
            0)
            << "row " << y;
    }
    EXPECT_EQ(cache.Find(source, 32, 16), nullptr);            // another size
    EXPECT_EQ(cache.Find("<svg>two</svg>", 24, 16), nullptr);  // another source
    // A cache built without a folder finds nothing and reports false when asked to keep a picture.
    EXPECT_EQ(PictureCache().Find(source, 24, 16), nullptr);   // keeping nothing
    EXPECT_FALSE(PictureCache().Keep(source, 24, 16, raster_.get()));
}

TEST_F(PictureCacheTest, AFileThatDoesNotHoldWhatItsNameSaysIsNotUsed) {
    const PictureCache cache(folder_);
    const std::string source = "<svg>one</svg>";
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
    };
    // The cut file is 32 + 288 = 320 bytes long, where 24 x 16 pixels at four bytes each need
    // 1536. One extra byte at the end must be noticed as well.
    const Case cases[] = {
        {"cut short", [](const auto& f) { std::filesystem::resize_file(f, 32 + 24 * 4 * 3); }},
        {"one byte more", [](const auto& f) { std::ofstream(f, std::ios::app) << 'x'; }},
        {"not a raster", [](const auto& f) { std::ofstream(f, std::ios::trunc) << "PNG....."; }},
        {"another source's raster under this name",
         [&](const auto& f) {
             // This file is whole, with the same size and the same pixels; only the source text it
             // was kept for differs. Its length therefore cannot give it away.
             const std::filesystem::path other = folder_ / "other";
             ASSERT_TRUE(PictureCache(other).Keep("<svg>two</svg>", 24, 16, raster_.get()));
             for (const auto& entry : std::filesystem::directory_iterator(other))
                 std::filesystem::copy_file(entry.path(), f,
                                            std::filesystem::copy_options::overwrite_existing);
             std::filesystem::remove_all(other);
         }},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, so that OnlyFile finds just the file kept here.
        std::filesystem::remove_all(folder_);
        ASSERT_TRUE(cache.Keep(source, 24, 16, raster_.get())) << c.what;
        const std::filesystem::path file = OnlyFile();
        c.spoil(file);
        EXPECT_EQ(cache.Find(source, 24, 16), nullptr) << c.what;
        // Kept again, it is whole and used.
        ASSERT_TRUE(cache.Keep(source, 24, 16, raster_.get())) << c.what;
        EXPECT_NE(cache.Find(source, 24, 16), nullptr) << c.what;
    }
}

}  // namespace
}  // namespace engine
