#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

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
// that texture is copied 1:1. Meshes that change every frame (particles, spinning or fading
// things) are drawn directly.
class SdlUIRenderer {
public:
    // Both must outlive the renderer.
    SdlUIRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~SdlUIRenderer();
    SdlUIRenderer(const SdlUIRenderer&) = delete;
    SdlUIRenderer& operator=(const SdlUIRenderer&) = delete;

    // Draws the list over what is already there; `screenHeight` is the output height in pixels
    // (the UI's y grows upwards, SDL's downwards).
    void Draw(const DrawList& list, float screenHeight);
    // Clears to a colour.
    void Clear(Color color);

    // Texture bookkeeping, for benchmarks and tests.
    uint64_t TextTexturesBuilt() const { return textBuilt_; }
    uint64_t SpriteTexturesBuilt() const { return spriteBuilt_; }
    size_t CachedTextures() const { return text_.size() + sprites_.size() + bakes_.size(); }
    // Meshes drawn into a texture of their own so far (see Draw).
    uint64_t MeshesBaked() const { return baked_; }
    // Frames a texture may go undrawn before it is released.
    void SetKeepFrames(int frames) { keepFrames_ = frames; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    struct TextEntry {
        Entry entry;
        TextRunData key;
    };
    Entry* SpriteTexture(const Sprite& sprite);
    Entry* TextTexture(const TextRunData& run);
    void DrawMesh(const DrawCommand& c, const DrawList& list, float screenHeight);
    // Draws the command's triangles with their positions moved by `offset` (SDL pixels).
    void DrawTriangles(const DrawCommand& c, const DrawList& list, float screenHeight, Vector2 offset,
                       bool copy);
    // Draws a stable mesh as one baked texture; false when it is not worth it (yet).
    bool DrawBaked(const DrawCommand& c, const DrawList& list, float screenHeight);
    void DrawText(const DrawCommand& c, float screenHeight);
    void SetClip(const DrawCommand& c, float screenHeight);
    void Evict();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::unordered_map<uint64_t, Entry> sprites_;
    std::unordered_map<uint64_t, std::vector<TextEntry>> text_;  // by hash of the run
    struct Bake {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
        bool opaque = false;
    };
    std::unordered_map<uint64_t, Bake> bakes_;
    std::unordered_map<uint64_t, uint64_t> seen_;  // mesh key -> last frame drawn unbaked
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    uint64_t frame_ = 0;
    uint64_t textBuilt_ = 0;
    uint64_t spriteBuilt_ = 0;
    uint64_t baked_ = 0;
    int keepFrames_ = 300;
    bool clipOn_ = false;
};

}  // namespace engine
