#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sdl/DrawRunPlanner.h"
#include "engine/sdl/GradientBands.h"
#include "engine/sdl/PictureCache.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;

namespace engine {

class FontLibrary;

// Draws the UI's draw list with SDL's renderer. Sprites and text runs become textures once
// and are reused while they keep being drawn; colour and alpha come from modulation, masks
// from clip rectangles, glow from additive blending, and any rotation or scale from textured
// triangles. Textures unused for a while are released.
//
// Stretching and triangles are slow for the software renderer, and most of a screen stays
// the same from frame to frame. So a mesh (a sliced panel, a gradient) that is drawn the same
// in two frames running is drawn once into a texture of its own pixel size, and from then on
// that texture is copied 1:1; so is a run of consecutive commands that all stay the same for
// a few frames (a backdrop with its panels and labels), as one texture. Whatever changes every
// frame (particles, spinning or fading things) is drawn directly, and splits the runs around it.
class SdlUIRenderer {
  public:
    // Both must outlive the renderer.
    SdlUIRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~SdlUIRenderer();
    SdlUIRenderer(const SdlUIRenderer&) = delete;
    SdlUIRenderer& operator=(const SdlUIRenderer&) = delete;

    // Draws the list; `screenHeight` is the output height in pixels (the UI's y grows upwards,
    // SDL's downwards). With `clear`, the output is first cleared to that colour (skipped
    // when an opaque backdrop covers it anyway); without, it draws over what is there.
    void Draw(const DrawList& list, float screenHeight, const Color* clear = nullptr);
    // Clears to a colour.
    void Clear(Color color);

    // Texture bookkeeping, for benchmarks and tests.
    uint64_t TextTexturesBuilt() const { return textBuilt_; }
    uint64_t SpriteTexturesBuilt() const { return spriteBuilt_; }
    size_t CachedTextures() const {
        return text_.size() + sprites_.size() + files_.size() + bakes_.size();
    }
    // The size a picture file's texture was made at (0 x 0 when it is not loaded).
    Vector2 FileTextureSize(const std::string& path) const;
    // Keeps vector pictures, once rasterised at a size, in `folder` (made when missing; see
    // PictureCache): a later start reads the pixels back instead of rasterising again, and an
    // edited picture is rasterised anew. Empty (the default): nothing is kept.
    void SetPictureCache(std::filesystem::path folder) {
        pictureCache_ = PictureCache(std::move(folder));
    }
    // Vector pictures rasterised so far (not read back from the cache).
    uint64_t PicturesRasterised() const { return rasterised_; }
    // Meshes drawn into a texture of their own so far (see Draw).
    uint64_t MeshesBaked() const { return baked_; }
    // Runs of several commands drawn into one texture so far.
    uint64_t RunsBaked() const { return runsBaked_; }
    // Baking pays off only where drawing is done by the CPU: it is on by default for the
    // software renderer and off for accelerated ones.
    void SetBaking(bool on) { baking_ = on; }
    bool Baking() const { return baking_; }
    // Frames a texture may go undrawn before it is released.
    void SetKeepFrames(int frames) { keepFrames_ = frames; }
    // Shortcuts the eye cannot tell from drawing every mesh as its triangles: large additive
    // glows (soft light) drawn at a lower resolution and scaled up, gradients filled as bands,
    // and fully clear commands skipped. On by default; off draws every mesh as its triangles.
    void SetShortcuts(bool on);
    bool Shortcuts() const { return shortcuts_; }
    // Glows drawn from a lower-resolution texture so far.
    uint64_t SoftDraws() const { return softDraws_; }

  private:
    struct Entry {
        TextureHandle texture;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
        bool vector = false;  // rasterised from a vector picture at width x height
        // Which kTile x kTile blocks of the texture hold any visible pixel (row by row, from
        // the top), for picture files (the art that turns) with enough clear blocks to be
        // worth skipping; else empty.
        std::vector<bool> tiles;
        int tilesX = 0;
        int tilesY = 0;
    };
    static constexpr int kTile = 16;
    // Notes the clear blocks of a texture made from `surface`.
    static void FindClearTiles(Entry& e, SDL_Surface* surface);
    // Appends a turned or slanted quad of one colour (corners bl, tl, tr, br of `c`'s mesh)
    // as triangles over the texture's visible blocks only; false when it cannot.
    bool PushVisibleTiles(const Entry& tex, const UIVertex* const corners[4], Vector2 offset,
                          float scale, float screenHeight);
    struct TextEntry {
        Entry entry;
        TextRunData key;
    };
    // The sprite's texture, made on first use. A vector picture (SVG) is rasterised at the size
    // it is drawn (`drawn`, in pixels, when known), and again larger if it is later drawn
    // larger; every sprite of one file shares its texture.
    Entry* SpriteTexture(const Sprite& sprite, Vector2 drawn = {});
    // Loads a picture file, a vector one at `drawn` when that is known.
    Entry LoadFile(const std::string& path, Vector2 drawn);
    Entry* TextTexture(const TextRunData& run);
    void DrawMesh(const DrawCommand& c, const DrawList& list, float screenHeight);
    // Draws the command's triangles with their positions moved by `offset` (SDL pixels).
    // Positions are then multiplied by `scale`, for drawing into a smaller texture.
    void DrawTriangles(const DrawCommand& c, const DrawList& list, float screenHeight,
                       Vector2 offset, bool copy, float scale = 1.0f);
    // Fills `dst` with a gradient from `first` (top or left) to `second`.
    void FillGradient(const SDL_FRect& dst, bool vertical, Color first, Color second);
    // Draws a large additive glow from a lower-resolution texture; false when it is not one.
    bool DrawSoft(const DrawCommand& c, const DrawList& list, float screenHeight);
    // Draws a stable mesh as one baked texture; false when it is not worth it (yet).
    bool DrawBaked(const DrawCommand& c, const DrawList& list, float screenHeight);
    void DrawText(const DrawCommand& c, float screenHeight, Vector2 offset = {});
    // Applies the command's clip rectangle, moved by `offset` (SDL pixels).
    void SetClip(const DrawCommand& c, float screenHeight, Vector2 offset = {});
    void DrawOne(const DrawCommand& c, const DrawList& list, float screenHeight);
    // Whether the command paints nothing at all: every colour fully clear.
    static bool PaintsNothing(const DrawCommand& c, const DrawList& list);
    // Draws the run's commands (in order) as one baked texture covering its box.
    void DrawRun(const DrawList& list, const DrawRunPlanner::Run& run, float screenHeight);
    // Makes a texture of `w` x `h` from what `draw` paints on a clear target; null on failure.
    // A `solid` target has no alpha, for draws known to paint every pixel opaque; `opaque`
    // tells whether the texture came out without any see-through pixel.
    template <class F>
    TextureHandle BakeTexture(int w, int h, F&& draw, bool solid, bool& opaque);
    // Whether the command paints every pixel of `box` (SDL pixels) with opaque colour.
    bool CoversOpaque(const DrawCommand& c, const DrawList& list, float screenHeight,
                      const DrawRunPlanner::Box& box) const;
    void Evict();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::unordered_map<uint64_t, Entry> sprites_;   // in-memory sprites, by sprite id
    std::unordered_map<std::string, Entry> files_;  // picture files, by path
    PictureCache pictureCache_;
    uint64_t rasterised_ = 0;
    // The vector picture at `path` as pixels of at most `w` x `h`, from the cache when it
    // holds it; null (with a logged reason) when it cannot be read.
    SurfaceHandle Rasterise(const std::string& path, int w, int h);
    std::unordered_map<uint64_t, std::vector<TextEntry>> text_;  // by hash of the run
    struct Bake {
        TextureHandle texture;
        uint64_t lastUsed = 0;
        bool opaque = false;
        size_t bytes = 0;
    };
    // Stores a new bake, releasing the longest unused ones beyond the memory budget.
    void KeepBake(uint64_t key, Bake bake);
    std::unordered_map<uint64_t, Bake> bakes_;
    size_t bakeBytes_ = 0;
    std::unordered_map<uint64_t, uint64_t> seen_;  // mesh key -> last frame drawn unbaked
    // What each command of the frame looked like, and whether it looked the same last frame.
    std::vector<DrawRunPlanner::Item> items_;
    DrawRunPlanner planner_;
    struct Seen {
        uint64_t first = 0;  // first of the frames in a row the command was drawn alike
        uint64_t last = 0;
    };
    std::unordered_map<uint64_t, Seen> lastSeen_;  // by command key
    bool baking_ = true;
    bool shortcuts_ = true;
    GradientBands bands_;
    // A glow's low-resolution picture, kept while the glow looks the same.
    struct Soft {
        TextureHandle texture;
        // Twice the low resolution, smoothed from it, for the most enlarged glows: copied with
        // plain pixel doubling, the last step to the screen is one pass instead of two.
        TextureHandle doubled;
        int width = 0;
        int height = 0;
        uint64_t key = 0;  // what was drawn into it
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, Soft> soft_;  // by sprite and its repeat in the frame
    std::unordered_map<uint64_t, uint32_t> softRepeats_;
    uint64_t softDraws_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    uint64_t frame_ = 0;
    uint64_t textBuilt_ = 0;
    uint64_t spriteBuilt_ = 0;
    uint64_t baked_ = 0;
    uint64_t runsBaked_ = 0;
    int keepFrames_ = 300;
    bool clipOn_ = false;
    uint32_t opaqueFormat_ = 0;  // pixel format of opaque bakes: the output's
};

}  // namespace engine
