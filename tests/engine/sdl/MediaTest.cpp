/*
 * Runs pictures, sound and desktop services through real files and a headless SDL. The Media tests
 * share a fixture that starts SDL with audio anew for each test; they write their input under the
 * build folder, load or draw it, and delete it again. The drawing tests go from a sprite through a
 * draw list to the renderer, then judge the outcome by texture sizes, by counts of rasterised
 * pictures or by pixels read back. The link tests need no SDL and only check how addresses are
 * accepted or rewritten.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/sdl/DesktopServices.h"
#include "engine/sdl/ImageCodec.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlUIRenderer.h"
#include "engine/services/AudioSource.h"
#include "engine/services/Device.h"

namespace engine {
namespace {

// The process id keeps test processes that run side by side off each other's files. Within one
// process the same name gives the same path, so a test can rebuild a path later in order to delete
// the file.
std::string TempFile(const std::string& name) {
    return std::string(NUMBRAWL_BINARY_DIR) + "/" + std::to_string(::getpid()) + "_" + name;
}

// Red rises from left to right, blue from top to bottom, and green alternates between 0 and 255 in
// squares of 8 pixels. Smooth ramps and hard edges together give an encoder something to lose. In
// a picture 128 wide, red at x = 100 is 100 * 255 / 128 = 199.
PixelBuffer Stripes(int w, int h) {
    PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* px = p.At(x, y);
            px[0] = static_cast<uint8_t>(x * 255 / w);
            px[1] = static_cast<uint8_t>(((x / 8 + y / 8) % 2) * 255);
            px[2] = static_cast<uint8_t>(y * 255 / h);
            px[3] = 255;
        }
    }
    return p;
}

class Media : public ::testing::Test {
  protected:
    SdlSystem sdl{testing::Headless(true)};
};

TEST_F(Media, JpegQualityTradesSizeForFidelityAndDecodesBack) {
    PixelBuffer src = Stripes(128, 96);
    auto high = ImageCodec::EncodeJpeg(src, 95);
    auto low = ImageCodec::EncodeJpeg(src, 10);
    ASSERT_FALSE(high.empty());
    ASSERT_FALSE(low.empty());
    EXPECT_GT(high.size(), low.size());
    EXPECT_EQ(high[0], 0xFF);
    EXPECT_EQ(high[1], 0xD8);  // JPEG start of image
    auto decoded = ImageCodec::Decode(high);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width, 128);
    EXPECT_EQ(decoded->height, 96);
    // JPEG is lossy, so the value is only near: the source red here is 199, and 175 to 223 passes.
    EXPECT_NEAR(decoded->At(100, 10)[0], src.At(100, 10)[0], 24);
    EXPECT_TRUE(ImageCodec::EncodeJpeg(PixelBuffer(), 80).empty());
}

TEST_F(Media, PngAndSvgDecode) {
    PixelBuffer src = Stripes(40, 30);
    // Only the alpha changes; the colour bytes under it stay, and the comparison of all bytes
    // below expects them back as well.
    src.At(3, 4)[3] = 0;  // a transparent pixel survives PNG
    const std::string png = TempFile("stripes.png");
    ASSERT_TRUE(ImageCodec::SavePng(src, png));
    auto back = ImageCodec::DecodeFile(png);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->rgba, src.rgba);
    std::remove(png.c_str());

    const std::string svg = TempFile("dot.svg");
    std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='16'>"
                          "<rect width='32' height='16' fill='#ff0000'/></svg>";
    auto vector = ImageCodec::DecodeFile(svg);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector->width, 32);
    EXPECT_EQ(vector->height, 16);
    EXPECT_EQ(vector->At(16, 8)[0], 255);
    EXPECT_EQ(vector->At(16, 8)[1], 0);
    std::remove(svg.c_str());
}

// Each damaged input must give both a null picture and a message.
TEST_F(Media, WhatIsNotAWholePictureIsRefusedWithAReason) {
    const std::string png = TempFile("whole.png");
    ASSERT_TRUE(ImageCodec::SavePng(Stripes(40, 30), png));
    std::ifstream in(png, std::ios::binary);
    const std::vector<uint8_t> whole{std::istreambuf_iterator<char>(in), {}};
    std::remove(png.c_str());
    // Guards the slices below: the first takes 20 bytes from the front, the second drops 40 from
    // the end.
    ASSERT_GT(whole.size(), 60u);
    const std::string text = "just some text";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Twenty bytes end inside the PNG's first chunk, after the width and before the height. The
    // closing chunk of a PNG takes 12 bytes, so dropping 40 also cuts into what comes before it.
    const Case cases[] = {
        {"nothing", {}},
        {"a PNG cut in its header", {whole.begin(), whole.begin() + 20}},
        {"a PNG cut in its pixels", {whole.begin(), whole.end() - 40}},
        {"text", {text.begin(), text.end()}},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a message left by an earlier case cannot pass for
        // this one's.
        std::string error;
        EXPECT_EQ(ImageCodec::Decode(c.bytes, &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    EXPECT_EQ(ImageCodec::DecodeFile(TempFile("missing.png"), &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(Media, VectorPicturesAreRasterisedAtTheSizeTheyAreDrawn) {
    // Art made at 512 x 512 but drawn far smaller: the texture follows the drawn size, grows
    // when the picture is drawn larger, and one file's sprites share one texture.
    const std::string svg = TempFile("art.svg");
    std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='512' height='512'>"
                          "<circle cx='256' cy='256' r='200' fill='#ffffff'/></svg>";
    SdlWindow window(testing::SmallWindow(540, 960));
    FontLibrary fonts{FontSettings{}};
    SdlUIRenderer renderer(window.Renderer(), fonts);
    const SpritePtr first = Sprite::FromFile(svg), second = Sprite::FromFile(svg);
    // Draws the sprites side by side in squares of the given side, starting at x = 10, and returns
    // the size of the texture the renderer holds for the file. The renderer lives across calls, so
    // each call sees the textures left by the ones before.
    auto draw = [&](float side, std::vector<const Sprite*> sprites) {
        DrawList list;
        const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        float x = 10.0f;
        for (const Sprite* s : sprites) {
            const Vector2 corners[4] = {
                {x, 10}, {x, 10 + side}, {x + side, 10 + side}, {x + side, 10}};
            list.AddQuad(s, BlendMode::Normal, corners, uvs, Color{1, 1, 1, 1}, nullptr);
            x += side;
        }
        renderer.Draw(list, 960.0f);
        return renderer.FileTextureSize(svg);
    };
    struct Case {
        float side;
        float atLeast, atMost;
    };
    // The order matters. Side 100 builds a texture of at most 128, and side 90 must be served by
    // it. Side 300 forces a larger one, and side 120 must keep that larger one rather than go back
    // to a smaller.
    const Case cases[] = {{100, 100, 128}, {90, 100, 128}, {300, 300, 400}, {120, 300, 400}};
    for (const Case& c : cases) {
        const Vector2 size = draw(c.side, {first.get(), second.get()});
        EXPECT_GE(size.x, c.atLeast) << c.side;
        EXPECT_LE(size.x, c.atMost) << c.side;
        EXPECT_EQ(size.x, size.y) << c.side;
    }
    // Four draws of two sprites make eight quads, yet only two textures: this is what shows both
    // the sharing between sprites and the reuse between draws.
    EXPECT_EQ(renderer.SpriteTexturesBuilt(), 2u);  // 128 px, then once larger
    std::remove(svg.c_str());
}

TEST_F(Media, RasterisedPicturesAreKeptForTheNextStart) {
    const std::filesystem::path folder = TempFile("pictures");
    // A folder left by an earlier process with the same id could hold a raster already, and the
    // first start would then count 0 instead of 1.
    std::filesystem::remove_all(folder);
    const std::string svg = TempFile("kept.svg");
    auto write = [&](const char* fill) {
        std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='512' height='512'>"
                              "<circle cx='256' cy='256' r='200' fill='"
                           << fill << "'/></svg>";
    };
    SdlWindow window(testing::SmallWindow(200, 200));
    FontLibrary fonts{FontSettings{}};
    // A start of the program: a renderer drawing the picture once at 100 x 100.
    auto start = [&] {
        // The renderer is local, so its textures go when the lambda returns. Only the picture
        // folder carries anything from one start to the next, and a count of 0 therefore means the
        // raster was read from there.
        SdlUIRenderer renderer(window.Renderer(), fonts);
        renderer.SetPictureCache(folder);
        const SpritePtr sprite = Sprite::FromFile(svg);
        DrawList list;
        const Vector2 corners[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
        const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        list.AddQuad(sprite.get(), BlendMode::Normal, corners, uvs, Color{1, 1, 1, 1}, nullptr);
        renderer.Draw(list, 200.0f);
        EXPECT_EQ(renderer.FileTextureSize(svg).x, 128.0f);
        return renderer.PicturesRasterised();
    };
    auto kept = [&] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path());
        return files;
    };
    write("#ff0000");
    EXPECT_EQ(start(), 1u);  // rasterised and kept
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(start(), 0u);  // read back
    // Truncating replaces the whole content while the name stays, so the next start finds a file
    // under the expected name that it must reject.
    std::ofstream(kept().front(), std::ios::trunc) << "not a picture";
    EXPECT_EQ(start(), 1u);  // a damaged file is made again
    EXPECT_EQ(start(), 0u);
    write("#00ff00");
    EXPECT_EQ(start(), 1u);  // an edited picture is not taken for the old one
    // The raster of the red picture stays beside that of the green one: an edit adds a file and
    // does not replace the old one.
    EXPECT_EQ(kept().size(), 2u);
    std::filesystem::remove_all(folder);
    std::remove(svg.c_str());
}

TEST_F(Media, ATurnedMostlyClearPictureDrawsOnlyItsVisibleBlocksAndLooksTheSame) {
    // A ring on a clear 256 x 256 picture file, turned and slanted on the screen. Drawn block by
    // block it must look as when drawn whole: the reference has a faint texel in every block,
    // so none is clear and it is drawn as two triangles. Texels are picked by rounding, which
    // the smaller triangles may do a hair differently: a pixel on the ring's very edge may take
    // its neighbour's texel, nothing more (a missing or misplaced block would differ by far).
    auto ring = [](bool faint) {
        auto px = std::make_shared<PixelBuffer>(256, 256);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const float d =
                    std::hypot(static_cast<float>(x) - 127.5f, static_cast<float>(y) - 127.5f);
                uint8_t* p = px->At(x, y);
                p[0] = 255;
                p[1] = static_cast<uint8_t>(x);
                p[2] = static_cast<uint8_t>(y);
                p[3] = std::fabs(d - 100.0f) < 6.0f ? 200
                                                    : (faint && x % 8 == 5 && y % 8 == 7 ? 1 : 0);
            }
        }
        // Picture files, like the art that turns on the play screen.
        const std::string path = TempFile(faint ? "reference.png" : "ring.png");
        EXPECT_TRUE(ImageCodec::SavePng(*px, path));
        return Sprite::FromFile(path);
    };
    SdlWindow window(testing::SmallWindow(300, 300));
    FontLibrary fonts{FontSettings{}};
    SdlUIRenderer renderer(window.Renderer(), fonts);
    struct Case {
        float degrees;
        float slant;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{17.0f, 0.0f}, Case{133.0f, 0.3f}}) {
        auto draw = [&](const SpritePtr& sprite) {
            const float a = c.degrees * 3.14159265f / 180.0f;
            // x and y are the picture's edges, 200 pixels long before the slant, which leans y
            // along x. Starting half of each edge back from (150, 150) keeps the picture centred
            // in the window at any angle. With 0 degrees and no slant, bl is (50, 50) and the
            // opposite corner (250, 250).
            const Vector2 x{std::cos(a) * 200.0f, std::sin(a) * 200.0f};
            const Vector2 y = Vector2{-std::sin(a) * 200.0f, std::cos(a) * 200.0f} + x * c.slant;
            const Vector2 bl = Vector2{150, 150} - x * 0.5f - y * 0.5f;
            const Vector2 corners[4] = {bl, bl + y, bl + x + y, bl + x};
            const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
            DrawList list;
            list.AddQuad(sprite.get(), BlendMode::Normal, corners, uvs, Color{1, 1, 1, 0.9f},
                         nullptr);
            const Color backdrop{0.1f, 0.2f, 0.3f, 1.0f};
            renderer.Draw(list, 300.0f, &backdrop);
            std::vector<uint32_t> px(300 * 300);
            EXPECT_EQ(SDL_RenderReadPixels(window.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           px.data(), 300 * 4),
                      0);
            return px;
        };
        const auto tiled = draw(ring(false)), whole = draw(ring(true));
        // Compares blue, green and red, and leaves out the alpha in the top byte. The reference's
        // faint texels have alpha 1 of 255 and are drawn at 0.9, which moves a channel by about
        // one step at most, so a tolerance of 2 absorbs them.
        auto close = [](uint32_t a, uint32_t b) {
            for (int shift = 0; shift < 24; shift += 8) {
                if (std::abs(static_cast<int>(a >> shift & 0xFF) -
                             static_cast<int>(b >> shift & 0xFF)) > 2)
                    return false;
            }
            return true;
        };
        long lit = 0, unexplained = 0;
        // The outermost pixels are left out so that the 3 x 3 neighbourhood below stays inside the
        // image.
        for (int y = 1; y < 299; ++y) {
            for (int x = 1; x < 299; ++x) {
                const size_t i = static_cast<size_t>(y) * 300 + x;
                // Red tells the ring from the backdrop: the backdrop has about 25, while the ring
                // at alpha 200 and tint 0.9 comes to about 187.
                lit += (whole[i] >> 16 & 0xFF) > 150;
                bool near = false;
                // A pixel is explained as soon as one of the nine reference pixels around it is
                // close. A negative offset wraps when cast to size_t, and the unsigned addition
                // wraps it back: dy = -1 and dx = -1 give i - 301.
                for (int dy = -1; dy <= 1 && !near; ++dy) {
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = close(tiled[i], whole[i + static_cast<size_t>(dy * 300 + dx)]);
                }
                unexplained += !near;
            }
        }
        // Without this, two empty images would agree and pass. The ring covers about 7540 texels,
        // and at 200 / 256 scale that is about 4600 pixels; turning and slanting leave the area as
        // it is. The limit below then comes to 4 pixels.
        EXPECT_GT(lit, 4000) << "the ring is drawn at " << c.degrees << " degrees";
        // Where a slanted block's edge falls exactly between two pixels, one of them may go to
        // either block: a handful of pixels, where a missing block leaves a hundred or more.
        EXPECT_LE(unexplained, lit / 1000) << c.degrees << " degrees";
    }
    std::remove(TempFile("ring.png").c_str());
    std::remove(TempFile("reference.png").c_str());
}

TEST_F(Media, BrokenPicturesAreRefusedWithAReason) {
    std::string error;
    EXPECT_EQ(ImageCodec::Decode({1, 2, 3, 4, 5}, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ImageCodec::Decode({}, &error), nullptr);
}

TEST_F(Media, SoundPlaysFromTheStartAtAVolume) {
    // Half a second of a 440 Hz tone as a WAV file.
    const std::string wav = TempFile("tone.wav");
    {
        // Half of 22050 samples a second is 11025 samples, or 22050 bytes at 16 bits each. The
        // enclosing block closes the stream, so the file is complete before it is loaded.
        const int rate = 22050, n = rate / 2;
        std::ofstream f(wav, std::ios::binary);
        // Both helpers write the value's bytes as they lie in memory, which is the order WAV needs
        // on a little-endian machine.
        auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        f.write("RIFF", 4);
        // The RIFF size leaves out the first 8 bytes of the file: the header is 44 bytes, so 36 of
        // them count, plus the samples, 22086 in all.
        u32(36 + n * 2);
        f.write("WAVEfmt ", 8);
        // The format block is 16 bytes long: PCM, one channel, the sample rate, the bytes per
        // second (44100), the bytes per sample (2) and the bits per sample (16).
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        f.write("data", 4);
        u32(n * 2);
        for (int i = 0; i < n; ++i)
            u16(static_cast<uint16_t>(
                static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159 * 440 / rate))));
    }
    ASSERT_TRUE(sdl.AudioOk());
    SdlAudio audio;
    ASSERT_TRUE(audio.Available());
    EXPECT_FALSE(audio.Load(TempFile("missing.wav")).Ok());
    auto tone = audio.Load(wav);
    ASSERT_TRUE(tone.Ok()) << tone.Error();
    // The source holds a pointer to the audio device, so the device is declared first and
    // destroyed last.
    AudioSource source(&audio, tone.Value());
    source.SetVolume(0.25f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.25f);
    // A volume above the range is limited to 1 rather than refused.
    source.SetVolume(7.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Play();  // again: from the start
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    std::remove(wav.c_str());
}

TEST(DesktopLinks, OnlyWebMailAndStoreLinksOpen) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme matches in any letter case. An allowed scheme is not enough by itself: the
    // address also fails with a space in it, without the two slashes after https, or with nothing
    // behind them.
    const Case cases[] = {{"https://example.com/terms", true},
                          {"http://127.0.0.1:8080/", true},
                          {"market://details?id=com.example.game", true},
                          {"mailto:support@example.com", true},
                          {"HTTPS://EXAMPLE.COM", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"https://exa mple.com", false},
                          {"https:example.com", false},
                          {"https://", false},
                          {"no scheme", false},
                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Device::IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST(DesktopLinks, AStoreLinkOpensAsTheStoresWebPageOfTheSameApp) {
    struct Case {
        const char* url;
        const char* desktop;
    };
    // Only an address that begins with the store scheme, in any letter case, is rewritten, and the
    // part from details on is carried over. The same text further inside an address, or a prefix
    // that is cut short, leaves the address unchanged.
    const Case cases[] = {
        {"market://details?id=com.kavo.tilestack",
         "https://play.google.com/store/apps/details?id=com.kavo.tilestack"},
        {"MARKET://details?id=a.b", "https://play.google.com/store/apps/details?id=a.b"},
        {"https://example.com/market://x", "https://example.com/market://x"},
        {"mailto:support@example.com", "mailto:support@example.com"},
        {"market:/", "market:/"}};
    for (const Case& c : cases)
        EXPECT_EQ(SdlDesktopServices::DesktopAddressOf(c.url), c.desktop) << c.url;
}

TEST(DesktopServicesTest, ClipboardDataFolderAndLocales) {
    // Set before SDL and the services are built, so that the data folder lands under the build
    // folder and not in the user's home.
    setenv("XDG_DATA_HOME", NUMBRAWL_BINARY_DIR, 1);
    SdlSystem sdl(testing::Headless());
    SdlWindow window(testing::SmallWindow(64, 64));
    SdlDesktopServices desktop("numbrawl-tests", "desktop-" + std::to_string(::getpid()));
    EXPECT_TRUE(desktop.SetClipboardText("REF-1234"));
    EXPECT_EQ(desktop.ClipboardText(), "REF-1234");
    std::string folder = desktop.DataFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(folder.rfind(NUMBRAWL_BINARY_DIR, 0), 0u);
    EXPECT_FALSE(desktop.OpenUrl("file:///etc/passwd"));
    desktop.PreferredLocales();  // whatever the machine says, it answers
    std::remove(folder.c_str());
}

}  // namespace
}  // namespace engine
