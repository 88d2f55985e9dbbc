#include "engine/sdl/SdlUIRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/ImageCodec.h"
#include "engine/sdl/ImageLibrary.h"

namespace engine {

namespace {

uint64_t HashRun(const TextRunData& run) {
    uint64_t h = std::hash<std::string_view>{}(run.text);
    h ^= std::hash<std::string_view>{}(run.font.language) + 0x9E3779B97F4A7C15ull + (h << 6) +
         (h >> 2);
    h ^= (static_cast<uint64_t>(run.font.pixelSize) << 8 | static_cast<uint64_t>(run.font.face)) *
         0xFF51AFD7ED558CCDull;
    return h;
}

SDL_Color ToSdl(Color c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

SDL_BlendMode ToSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

// The size in pixels a command draws its whole texture at: the lengths of the texture's two
// axes on the screen, from the first triangle's mapping of texture to screen. Zero when the
// triangle does not tell (no area in the texture).
Vector2 DrawnSize(const DrawCommand& c, const DrawList& list) {
    if (c.indexCount < 3)
        return {};
    const auto& verts = list.Vertices();
    const auto& idx = list.Indices();
    const UIVertex& a = verts[idx[c.firstIndex]];
    const UIVertex& b = verts[idx[c.firstIndex + 1]];
    const UIVertex& d = verts[idx[c.firstIndex + 2]];
    const float du1 = b.uv.x - a.uv.x, dv1 = b.uv.y - a.uv.y;
    const float du2 = d.uv.x - a.uv.x, dv2 = d.uv.y - a.uv.y;
    const float det = du1 * dv2 - du2 * dv1;
    if (std::fabs(det) < 1e-6f)
        return {};
    const Vector2 e1 = b.position - a.position, e2 = d.position - a.position;
    // Screen movement per whole texture width (u) and height (v).
    const Vector2 perU = (e1 * dv2 - e2 * dv1) * (1.0f / det);
    const Vector2 perV = (e2 * du1 - e1 * du2) * (1.0f / det);
    return {std::sqrt(perU.x * perU.x + perU.y * perU.y),
            std::sqrt(perV.x * perV.x + perV.y * perV.y)};
}

}  // namespace

namespace {
// Frames in a row a command must look the same before it joins a baked run: one that changes
// every few frames (a ticking counter, a coin turning through its widest point) is not worth
// a new texture for its whole run.
constexpr uint64_t kSettleFrames = 6;
// Baked textures kept at most, in bytes, beyond those drawn this frame: about eight
// full-screen bakes at 1080 x 1920.
constexpr size_t kBakeBudget = 64u << 20;
// A glow is drawn at most this many times smaller than on the screen, and only when it
// covers at least this many pixels.
constexpr int kMaxSoftDown = 4;
constexpr int kMinSoftArea = 96 * 96;
}  // namespace

SdlUIRenderer::SdlUIRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        baking_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    opaqueFormat_ = SDL_PIXELFORMAT_RGB888;
    // Opaque bakes take the output's own format, so that drawing into them blends exactly as
    // drawing on the output does, and copying them is a plain copy.
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
        const Uint32 format = SDL_GetWindowPixelFormat(window);
        if (SDL_BITSPERPIXEL(format) == 24 && SDL_BYTESPERPIXEL(format) == 4 &&
            !SDL_ISPIXELFORMAT_ALPHA(format))
            opaqueFormat_ = format;
    }
}

SdlUIRenderer::~SdlUIRenderer() = default;

void SdlUIRenderer::SetShortcuts(bool on) {
    shortcuts_ = on;
    // Glow pictures kept while off would be stale by the time they are used again.
    if (!on)
        soft_.clear();
}

void SdlUIRenderer::Clear(Color color) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

SdlUIRenderer::Entry* SdlUIRenderer::SpriteTexture(const Sprite& sprite, Vector2 drawn) {
    if (sprite.Pixels() == nullptr) {
        if (sprite.Path().empty())
            return nullptr;
        auto it = files_.find(sprite.Path());
        if (it == files_.end()) {
            // A file that failed keeps its empty entry, so it is not retried every frame.
            it = files_.emplace(sprite.Path(), LoadFile(sprite.Path(), drawn)).first;
        } else if (Entry& e = it->second; e.vector && e.texture != nullptr &&
                                          (drawn.x > static_cast<float>(e.width) * 1.05f ||
                                           drawn.y > static_cast<float>(e.height) * 1.05f)) {
            // Drawn larger than it was rasterised: sharp again, with room to grow a little more
            // (a turning or growing picture would otherwise be rasterised every few frames).
            Entry larger =
                LoadFile(sprite.Path(), {std::max(drawn.x * 1.25f, static_cast<float>(e.width)),
                                         std::max(drawn.y * 1.25f, static_cast<float>(e.height))});
            if (larger.texture != nullptr)
                e = std::move(larger);
        }
        it->second.lastUsed = frame_;
        return it->second.texture != nullptr ? &it->second : nullptr;
    }
    if (auto it = sprites_.find(sprite.Id()); it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture != nullptr ? &it->second : nullptr;
    }
    const PixelBuffer* px = sprite.Pixels();
    SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px->rgba.data()), px->width,
                                           px->height, 32, px->width * 4, SDL_PIXELFORMAT_RGBA32));
    Entry e;
    if (surface != nullptr) {
        e.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        e.width = surface->w;
        e.height = surface->h;
        if (e.texture != nullptr) {
            SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
            ++spriteBuilt_;
        }
    }
    e.lastUsed = frame_;
    auto& stored = sprites_[sprite.Id()] = std::move(e);
    return stored.texture != nullptr ? &stored : nullptr;
}

SdlUIRenderer::Entry SdlUIRenderer::LoadFile(const std::string& path, Vector2 drawn) {
    Entry e;
    e.lastUsed = frame_;
    SurfaceHandle surface;
    const bool vector =
        path.size() > 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
    if (vector && drawn.x >= 1.0f && drawn.y >= 1.0f) {
        // Rasterising costs by the pixel, and the art's own size (512 x 512) is far more than a
        // phone-sized window draws: rasterise at the drawn size, rounded up a little so that
        // small changes of size keep the texture.
        auto step = [](float v) {
            return std::clamp((static_cast<int>(std::ceil(v)) + 31) / 32 * 32, 32, 4096);
        };
        surface = Rasterise(path, step(drawn.x), step(drawn.y));
        if (surface == nullptr)
            return e;
    } else {
        std::string error;
        if (auto pixels = ImageCodec::DecodeFile(path, &error)) {
            surface = ImageCodec::ToSurface(*pixels);
            if (surface == nullptr)
                error = SDL_GetError();
        }
        if (surface == nullptr) {
            Log::Error("cannot load image " + path + ": " + error);
            return e;
        }
    }
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    e.width = surface->w;
    e.height = surface->h;
    e.vector = vector;
    FindClearTiles(e, surface.get());
    if (e.texture != nullptr) {
        SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
        ++spriteBuilt_;
    }
    return e;
}

void SdlUIRenderer::FindClearTiles(Entry& e, SDL_Surface* surface) {
    e.tiles.clear();
    e.tilesX = e.tilesY = 0;
    if (surface->w < 4 * kTile || surface->h < 4 * kTile ||
        !SDL_ISPIXELFORMAT_ALPHA(surface->format->format))
        return;
    // Alpha is read where the pixels' own format keeps it (the pictures that come here are
    // four bytes a pixel); any other layout is converted first.
    SurfaceHandle converted;
    SDL_Surface* argb = surface;
    if (surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (converted == nullptr)
            return;
        argb = converted.get();
    }
    const uint32_t alphaMask = argb->format->Amask;
    const int w = argb->w, h = argb->h;
    const int tx = (w + kTile - 1) / kTile, ty = (h + kTile - 1) / kTile;
    // A texel seen by any tile's pixels: its own texels and, for smooth sampling at its
    // edges, the ring around them.
    std::vector<bool> tiles(static_cast<size_t>(tx) * ty, false);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < w; ++x) {
            if ((row[x] & alphaMask) == 0)
                continue;
            for (int yy = std::max(0, (y - 1) / kTile); yy <= std::min(ty - 1, (y + 1) / kTile);
                 ++yy) {
                for (int xx = std::max(0, (x - 1) / kTile); xx <= std::min(tx - 1, (x + 1) / kTile);
                     ++xx)
                    tiles[static_cast<size_t>(yy) * tx + xx] = true;
            }
        }
    }
    const auto visible = std::count(tiles.begin(), tiles.end(), true);
    // Only a picture that is mostly clear pays for the extra triangles.
    if (visible * 4 > static_cast<long>(tiles.size()) * 3)
        return;
    e.tiles = std::move(tiles);
    e.tilesX = tx;
    e.tilesY = ty;
}

bool SdlUIRenderer::PushVisibleTiles(const Entry& tex, const UIVertex* const corners[4],
                                     Vector2 offset, float scale, float screenHeight) {
    if (tex.tiles.empty())
        return false;
    const UIVertex& bl = *corners[0];
    const UIVertex& tl = *corners[1];
    const UIVertex& tr = *corners[2];
    const UIVertex& br = *corners[3];
    // An affine map from the texture to the screen: a parallelogram, with texture coordinates
    // running along its sides.
    const Vector2 gap = bl.position + tr.position - tl.position - br.position;
    if (std::fabs(gap.x) > 0.01f || std::fabs(gap.y) > 0.01f || bl.uv.x != tl.uv.x ||
        br.uv.x != tr.uv.x || bl.uv.y != br.uv.y || tl.uv.y != tr.uv.y || bl.uv.x == br.uv.x ||
        bl.uv.y == tl.uv.y)
        return false;
    // Cuts along each side at the blocks' edges: s runs from bl to br (u), t from bl to tl (v).
    auto cuts = [](float a, float b, int texels, int blocks) {
        std::vector<float> at{0.0f};
        const float lo = std::min(a, b) * static_cast<float>(texels);
        const float hi = std::max(a, b) * static_cast<float>(texels);
        std::vector<float> inner;
        for (int k = 1; k < blocks; ++k) {
            const float edge = static_cast<float>(k * kTile);
            if (edge > lo && edge < hi)
                inner.push_back((edge / static_cast<float>(texels) - a) / (b - a));
        }
        if (b < a)
            std::reverse(inner.begin(), inner.end());
        at.insert(at.end(), inner.begin(), inner.end());
        at.push_back(1.0f);
        return at;
    };
    const std::vector<float> ss = cuts(bl.uv.x, br.uv.x, tex.width, tex.tilesX);
    const std::vector<float> ts = cuts(bl.uv.y, tl.uv.y, tex.height, tex.tilesY);
    const SDL_Color col = ToSdl(bl.color);
    const Vector2 alongS = br.position - bl.position, alongT = tl.position - bl.position;
    const int base = static_cast<int>(vertices_.size());
    const int columns = static_cast<int>(ss.size());
    for (float t : ts) {
        for (float s : ss) {
            const Vector2 p = bl.position + alongS * s + alongT * t;
            SDL_Vertex v;
            v.position = {(p.x + offset.x) * scale, (screenHeight - p.y + offset.y) * scale};
            v.color = col;
            v.tex_coord = {bl.uv.x + (br.uv.x - bl.uv.x) * s, bl.uv.y + (tl.uv.y - bl.uv.y) * t};
            vertices_.push_back(v);
        }
    }
    for (size_t j = 0; j + 1 < ts.size(); ++j) {
        for (size_t i = 0; i + 1 < ss.size(); ++i) {
            // The block under the cell's centre.
            const float u = bl.uv.x + (br.uv.x - bl.uv.x) * (ss[i] + ss[i + 1]) * 0.5f;
            const float v = bl.uv.y + (tl.uv.y - bl.uv.y) * (ts[j] + ts[j + 1]) * 0.5f;
            const int bx = std::clamp(static_cast<int>(u * static_cast<float>(tex.width)) / kTile,
                                      0, tex.tilesX - 1);
            const int by = std::clamp(static_cast<int>(v * static_cast<float>(tex.height)) / kTile,
                                      0, tex.tilesY - 1);
            if (!tex.tiles[static_cast<size_t>(by) * tex.tilesX + bx])
                continue;
            const int b0 = base + static_cast<int>(j) * columns + static_cast<int>(i);
            const int cbl = b0, cbr = b0 + 1, ctl = b0 + columns, ctr = b0 + columns + 1;
            // The quad's own diagonal (bl to tr), so that the cells split as the whole would.
            for (int k : {cbl, ctl, ctr, cbl, ctr, cbr})
                indices_.push_back(k);
        }
    }
    return true;
}

SurfaceHandle SdlUIRenderer::Rasterise(const std::string& path, int w, int h) {
    std::string bytes;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1; size > 0) {
        bytes.resize(static_cast<size_t>(size));
        in.seekg(0);
        if (!in.read(bytes.data(), size))
            bytes.clear();
    }
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Log::Error("cannot read image " + path);
        return nullptr;
    }
    if (SurfaceHandle kept = pictureCache_.Find(bytes, w, h)) {
        // The art keeps its own shape inside the asked size, touching it on one side at least.
        if (kept->w <= w && kept->h <= h && (kept->w >= w - 1 || kept->h >= h - 1))
            return kept;
    }
    const ImageLibrary* library = ImageLibrary::Get();
    if (library == nullptr) {
        Log::Error("cannot load image " + path + ": " + ImageLibrary::LoadError());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SurfaceHandle surface(rw != nullptr ? library->LoadSizedSVG_RW(rw, w, h) : nullptr);
    if (rw != nullptr)
        SDL_RWclose(rw);
    if (surface == nullptr) {
        Log::Error("cannot load image " + path + ": " + SDL_GetError());
        return nullptr;
    }
    ++rasterised_;
    if (pictureCache_.Enabled() && !pictureCache_.Keep(bytes, w, h, surface.get()))
        Log::Warning("cannot keep the rasterised " + path + " in the picture cache");
    return surface;
}

Vector2 SdlUIRenderer::FileTextureSize(const std::string& path) const {
    auto it = files_.find(path);
    if (it == files_.end() || it->second.texture == nullptr)
        return {};
    return {static_cast<float>(it->second.width), static_cast<float>(it->second.height)};
}

SdlUIRenderer::Entry* SdlUIRenderer::TextTexture(const TextRunData& run) {
    auto& bucket = text_[HashRun(run)];
    for (TextEntry& t : bucket) {
        if (t.key.text == run.text && t.key.font == run.font) {
            t.entry.lastUsed = frame_;
            return t.entry.texture != nullptr ? &t.entry : nullptr;
        }
    }
    TextEntry t;
    t.key = run;
    t.entry.lastUsed = frame_;
    if (SurfaceHandle s = fonts_.Render(run.font, run.text)) {
        t.entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
        t.entry.width = s->w;
        t.entry.height = s->h;
        if (t.entry.texture != nullptr) {
            SDL_SetTextureBlendMode(t.entry.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.entry.texture.get(), SDL_ScaleModeLinear);
        }
    }
    ++textBuilt_;
    bucket.push_back(std::move(t));
    return bucket.back().entry.texture != nullptr ? &bucket.back().entry : nullptr;
}

void SdlUIRenderer::SetClip(const DrawCommand& c, float screenHeight, Vector2 offset) {
    if (!c.clipped) {
        if (clipOn_)
            SDL_RenderSetClipRect(renderer_, nullptr);
        clipOn_ = false;
        return;
    }
    const int x0 = static_cast<int>(std::floor(c.clip.xMin() + offset.x));
    const int x1 = static_cast<int>(std::ceil(c.clip.xMax() + offset.x));
    const int y0 = static_cast<int>(std::floor(screenHeight - c.clip.yMax() + offset.y));
    const int y1 = static_cast<int>(std::ceil(screenHeight - c.clip.yMin() + offset.y));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
    clipOn_ = true;
}

template <class F>
TextureHandle SdlUIRenderer::BakeTexture(int w, int h, F&& draw, bool solid, bool& opaque) {
    // A solid bake is drawn on a target without alpha, exactly as on the output: blending
    // onto a target with alpha rounds the alpha down (a pixel under a half-clear shadow ends
    // up 254), and the texture would then have to be blended when copied.
    TextureHandle target(SDL_CreateTexture(renderer_,
                                           solid ? opaqueFormat_ : Uint32{SDL_PIXELFORMAT_ARGB8888},
                                           SDL_TEXTUREACCESS_TARGET, w, h));
    if (target == nullptr)
        return nullptr;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    SDL_SetRenderTarget(renderer_, target.get());
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    const bool wasClipped = clipOn_;
    clipOn_ = false;
    draw();
    if (clipOn_)
        SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = wasClipped;
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           pixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    target.reset();
    if (!read)
        return nullptr;
    // Blending onto a clear texture leaves colours multiplied by their alpha; undo that so the
    // texture blends like the original drawing.
    opaque = true;
    for (uint32_t& p : pixels) {
        const uint32_t a = p >> 24;
        if (a == 255)
            continue;
        opaque = false;
        if (a == 0) {
            p = 0;
            continue;
        }
        auto un = [a](uint32_t ch) { return std::min<uint32_t>(255, (ch * 255 + a / 2) / a); };
        p = a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
    }
    // An opaque bake takes the output's own format (no alpha), so copying it is a plain copy.
    TextureHandle tex(SDL_CreateTexture(renderer_,
                                        opaque ? opaqueFormat_ : Uint32{SDL_PIXELFORMAT_ARGB8888},
                                        SDL_TEXTUREACCESS_STATIC, w, h));
    if (tex == nullptr)
        return nullptr;
    SDL_UpdateTexture(tex.get(), nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(tex.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return tex;
}

bool SdlUIRenderer::CoversOpaque(const DrawCommand& c, const DrawList& list, float screenHeight,
                                 const DrawRunPlanner::Box& box) const {
    // Only an untextured axis-aligned quad of opaque colours is known to paint every pixel.
    if (c.kind != DrawCommand::Kind::Mesh || c.sprite != nullptr || c.blend != BlendMode::Normal ||
        c.indexCount != 6)
        return false;
    const auto& verts = list.Vertices();
    const auto& idx = list.Indices();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (uint32_t k = c.firstIndex; k < c.firstIndex + 6; ++k) {
        const UIVertex& v = verts[idx[k]];
        if (Color::ToByte(v.color.a) != 255)
            return false;
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, screenHeight - v.position.y);
        maxY = std::max(maxY, screenHeight - v.position.y);
    }
    // The two triangles must make the rectangle: each has three of its corners, and the corners
    // they leave out are opposite, so they meet along a diagonal.
    int missing[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        int seen = 0;
        for (uint32_t k = c.firstIndex + 3 * t; k < c.firstIndex + 3 * t + 3; ++k) {
            const Vector2 p = verts[idx[k]].position;
            const float y = screenHeight - p.y;
            if ((p.x != minX && p.x != maxX) || (y != minY && y != maxY))
                return false;
            seen |= 1 << ((p.x == maxX ? 1 : 0) | (y == maxY ? 2 : 0));
        }
        if (seen == 0xF || __builtin_popcount(static_cast<unsigned>(seen)) != 3)
            return false;
        missing[t] = __builtin_ctz(static_cast<unsigned>(~seen & 0xF));
    }
    if ((missing[0] ^ missing[1]) != 3)
        return false;
    // Pixel centres of the box lie strictly inside the quad, so no edge rule leaves one out.
    if (minX > static_cast<float>(box.x0) || minY > static_cast<float>(box.y0) ||
        maxX < static_cast<float>(box.x1) || maxY < static_cast<float>(box.y1))
        return false;
    if (!c.clipped)
        return true;
    return c.clip.xMin() <= static_cast<float>(box.x0) &&
           c.clip.xMax() >= static_cast<float>(box.x1) &&
           screenHeight - c.clip.yMax() <= static_cast<float>(box.y0) &&
           screenHeight - c.clip.yMin() >= static_cast<float>(box.y1);
}

void SdlUIRenderer::DrawMesh(const DrawCommand& c, const DrawList& list, float screenHeight) {
    if (c.sprite != nullptr && SpriteTexture(*c.sprite) == nullptr)
        return;  // missing picture
    if (DrawBaked(c, list, screenHeight))
        return;
    if (DrawSoft(c, list, screenHeight))
        return;
    DrawTriangles(c, list, screenHeight, {}, false);
}

void SdlUIRenderer::FillGradient(const SDL_FRect& dst, bool vertical, Color first, Color second) {
    const auto& bands = bands_.Split(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, vertical,
                                     {first.r, first.g, first.b, first.a},
                                     {second.r, second.g, second.b, second.a});
    // Opaque bands replace what is under them, which a plain fill does faster than blending.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &blend);
    const bool opaque = first.a >= 1.0f && second.a >= 1.0f && blend == SDL_BLENDMODE_BLEND;
    if (opaque)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const GradientBands::Band& b : bands) {
        SDL_SetRenderDrawColor(renderer_, b.color.r, b.color.g, b.color.b, b.color.a);
        const SDL_Rect r{b.x, b.y, b.w, b.h};
        SDL_RenderFillRect(renderer_, &r);
    }
    if (opaque)
        SDL_SetRenderDrawBlendMode(renderer_, blend);
}

bool SdlUIRenderer::DrawSoft(const DrawCommand& c, const DrawList& list, float screenHeight) {
    if (!shortcuts_ || c.blend != BlendMode::Additive || c.sprite == nullptr)
        return false;
    Entry* e = SpriteTexture(*c.sprite);
    if (e == nullptr)
        return false;
    const auto& verts = list.Vertices();
    const auto& idx = list.Indices();
    const uint32_t end = c.firstIndex + c.indexCount;
    // How far the texture is enlarged: screen area over texture area, for the least enlarged
    // triangle.
    float least = 1e9f;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (uint32_t i = c.firstIndex; i + 3 <= end; i += 3) {
        const UIVertex& a = verts[idx[i]];
        const UIVertex& b = verts[idx[i + 1]];
        const UIVertex& d = verts[idx[i + 2]];
        const float screen =
            std::fabs((b.position.x - a.position.x) * (d.position.y - a.position.y) -
                      (d.position.x - a.position.x) * (b.position.y - a.position.y));
        const float texels = std::fabs((b.uv.x - a.uv.x) * (d.uv.y - a.uv.y) -
                                       (d.uv.x - a.uv.x) * (b.uv.y - a.uv.y)) *
                             static_cast<float>(e->width) * static_cast<float>(e->height);
        for (const UIVertex* v : {&a, &b, &d}) {
            minX = std::min(minX, v->position.x);
            maxX = std::max(maxX, v->position.x);
            minY = std::min(minY, screenHeight - v->position.y);
            maxY = std::max(maxY, screenHeight - v->position.y);
        }
        if (texels > 0.0f)
            least = std::min(least, screen / texels);
    }
    // A glow's light fades smoothly over its whole radius, so drawing it at a quarter of its
    // texture's own resolution (and of the screen's at most) loses nothing the eye sees;
    // small glows are cheap anyway.
    const int down =
        std::clamp(static_cast<int>(std::lround(std::sqrt(least) * 4.0f)), 1, kMaxSoftDown);
    if (least > 1e8f || down < 2)
        return false;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const int x0 = std::max(0, static_cast<int>(std::floor(minX))),
              y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(outW, static_cast<int>(std::ceil(maxX))),
              y1 = std::min(outH, static_cast<int>(std::ceil(maxY)));
    if ((x1 - x0) * (y1 - y0) < kMinSoftArea)
        return false;
    // The small picture covers whole blocks of `down` pixels; blocks past the screen's edge
    // start further in instead, where there is room.
    const int lw = (x1 - x0 + down - 1) / down, lh = (y1 - y0 + down - 1) / down;
    const int bx = std::max(0, std::min(x0, outW - lw * down)),
              by = std::max(0, std::min(y0, outH - lh * down));

    uint64_t key = static_cast<uint64_t>(down) << 48 ^ static_cast<uint64_t>(lw) << 24 ^
                   static_cast<uint64_t>(lh);
    auto mix = [&key](uint64_t v) { key = (key ^ v) * 0x100000001B3ull + (key >> 29); };
    for (uint32_t i = c.firstIndex; i < end; ++i) {
        const UIVertex& v = verts[idx[i]];
        mix(static_cast<uint64_t>(std::lround((v.position.x - static_cast<float>(bx)) * 8.0f))
                << 32 ^
            static_cast<uint64_t>(
                std::lround((screenHeight - v.position.y - static_cast<float>(by)) * 8.0f)));
        mix(static_cast<uint64_t>(std::lround(v.uv.x * 65536.0f)) << 32 ^
            static_cast<uint64_t>(std::lround(v.uv.y * 65536.0f)));
        const SDL_Color col = ToSdl(v.color);
        mix(static_cast<uint64_t>(col.r) << 24 | static_cast<uint64_t>(col.g) << 16 |
            static_cast<uint64_t>(col.b) << 8 | col.a);
    }
    const uint64_t identity =
        c.sprite->Id() * 0x9E3779B97F4A7C15ull + softRepeats_[c.sprite->Id()]++;
    Soft& soft = soft_[identity];
    soft.lastUsed = frame_;
    if (soft.texture != nullptr && (soft.width != lw || soft.height != lh)) {
        soft.texture.reset();
        soft.doubled.reset();
    }
    if (soft.texture == nullptr) {
        // No alpha: light added onto black, then added as it is onto the screen.
        soft.texture.reset(
            SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_TARGET, lw, lh));
        if (soft.texture == nullptr) {
            soft_.erase(identity);
            return false;
        }
        soft.width = lw;
        soft.height = lh;
        soft.key = key + 1;
        SDL_SetTextureBlendMode(soft.texture.get(), SDL_BLENDMODE_ADD);
        SDL_SetTextureScaleMode(soft.texture.get(), SDL_ScaleModeLinear);
    }
    // Enlarging smoothly costs the software renderer a pass to a scratch picture and a pass to
    // blend it; for a glow enlarged four times, the smooth part is done to twice the size
    // once per change, and the copy to the screen doubles pixels while it blends, in one pass.
    // Soft light has no edge for the doubling to show.
    const bool twoSteps = down == 4;
    if (twoSteps && soft.doubled == nullptr) {
        soft.doubled.reset(
            SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_TARGET, lw * 2, lh * 2));
        if (soft.doubled != nullptr) {
            SDL_SetTextureBlendMode(soft.doubled.get(), SDL_BLENDMODE_ADD);
            SDL_SetTextureScaleMode(soft.doubled.get(), SDL_ScaleModeNearest);
            soft.key = key + 1;
        }
    }
    if (soft.key != key) {
        SDL_Texture* output = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, soft.texture.get());
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        DrawTriangles(c, list, screenHeight, {static_cast<float>(-bx), static_cast<float>(-by)},
                      false, 1.0f / static_cast<float>(down));
        if (twoSteps && soft.doubled != nullptr) {
            SDL_SetRenderTarget(renderer_, soft.doubled.get());
            SDL_SetTextureBlendMode(soft.texture.get(), SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, soft.texture.get(), nullptr, nullptr);
            SDL_SetTextureBlendMode(soft.texture.get(), SDL_BLENDMODE_ADD);
        }
        SDL_SetRenderTarget(renderer_, output);
        soft.key = key;
        ++softDraws_;
    }
    // The target change dropped the clip; the command's own clip still applies.
    clipOn_ = false;
    SetClip(c, screenHeight);
    const SDL_Rect dst{bx, by, lw * down, lh * down};
    SDL_RenderCopy(renderer_,
                   twoSteps && soft.doubled != nullptr ? soft.doubled.get() : soft.texture.get(),
                   nullptr, &dst);
    return true;
}

bool SdlUIRenderer::DrawBaked(const DrawCommand& c, const DrawList& list, float screenHeight) {
    if (!baking_ || c.blend != BlendMode::Normal || c.indexCount < 6)
        return false;
    const auto& verts = list.Vertices();
    const auto& idx = list.Indices();
    const uint32_t end = c.firstIndex + c.indexCount;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (uint32_t i = c.firstIndex; i < end; ++i) {
        const Vector2 p = verts[idx[i]].position;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, screenHeight - p.y);
        maxY = std::max(maxY, screenHeight - p.y);
    }
    const float x0 = std::floor(minX), y0 = std::floor(minY);
    const int w = static_cast<int>(std::ceil(maxX) - x0),
              h = static_cast<int>(std::ceil(maxY) - y0);
    if (w <= 0 || h <= 0 || w * h < 1024 || w > 4096 || h > 4096)
        return false;
    // The mesh's shape, texture and colours relative to its pixel box.
    uint64_t key = (c.sprite != nullptr ? c.sprite->Id() : 0) * 0x9E3779B97F4A7C15ull ^
                   (static_cast<uint64_t>(w) << 32 | static_cast<uint64_t>(h));
    auto mix = [&key](uint64_t v) { key = (key ^ v) * 0x100000001B3ull + (key >> 29); };
    for (uint32_t i = c.firstIndex; i < end; ++i) {
        const UIVertex& v = verts[idx[i]];
        mix(static_cast<uint64_t>(std::lround((v.position.x - x0) * 8.0f)) << 32 ^
            static_cast<uint64_t>(std::lround((screenHeight - v.position.y - y0) * 8.0f)));
        mix(static_cast<uint64_t>(std::lround(v.uv.x * 65536.0f)) << 32 ^
            static_cast<uint64_t>(std::lround(v.uv.y * 65536.0f)));
        const SDL_Color col = ToSdl(v.color);
        mix(static_cast<uint64_t>(col.r) << 24 | static_cast<uint64_t>(col.g) << 16 |
            static_cast<uint64_t>(col.b) << 8 | col.a);
    }
    SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), w, h};
    if (auto it = bakes_.find(key); it != bakes_.end()) {
        it->second.lastUsed = frame_;
        SDL_RenderCopy(renderer_, it->second.texture.get(), nullptr, &dst);
        return true;
    }
    // Only what is worth a texture gets one: a mesh that stayed the same since the last frame.
    // In the first frames nothing has a last frame yet, and the very first is the one the
    // player waits for: there a mesh drawn again in the same frame (a row of equal buttons) is
    // drawn once and copied to the rest. Later, something drawn alike several times in a
    // frame may still change every frame (dots turning together), and is not worth it.
    auto seen = seen_.find(key);
    const bool stable =
        seen != seen_.end() &&
        (seen->second + 1 == frame_ || (seen->second == frame_ && frame_ <= kSettleFrames));
    seen_[key] = frame_;
    if (!stable)
        return false;

    bool opaque = false;
    TextureHandle tex = BakeTexture(
        w, h,
        [&] {
            DrawTriangles(c, list, screenHeight, {-x0, -y0}, false);
        },
        false, opaque);
    if (clipOn_)
        SetClip(c, screenHeight);
    if (tex == nullptr)
        return false;
    SDL_Texture* drawn = tex.get();
    KeepBake(key, {std::move(tex), frame_, opaque, static_cast<size_t>(w) * h * 4});
    ++baked_;
    SDL_RenderCopy(renderer_, drawn, nullptr, &dst);
    return true;
}

void SdlUIRenderer::DrawTriangles(const DrawCommand& c, const DrawList& list, float screenHeight,
                                  Vector2 offset, bool copy, float scale) {
    Entry* tex = c.sprite != nullptr ? SpriteTexture(*c.sprite) : nullptr;
    if (c.sprite != nullptr && tex == nullptr)
        return;
    SDL_Texture* texture = tex != nullptr ? tex->texture.get() : nullptr;
    const SDL_BlendMode blend = copy ? SDL_BLENDMODE_NONE : ToSdl(c.blend);
    if (texture != nullptr)
        SDL_SetTextureBlendMode(texture, blend);
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    const auto& verts = list.Vertices();
    const auto& idx = list.Indices();
    vertices_.clear();
    indices_.clear();
    auto flush = [&] {
        if (indices_.empty())
            return;
        if (texture != nullptr) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        vertices_.clear();
        indices_.clear();
    };
    auto push = [&](uint32_t vi) {
        const UIVertex& v = verts[vi];
        SDL_Vertex s;
        s.position = {(v.position.x + offset.x) * scale,
                      (screenHeight - v.position.y + offset.y) * scale};
        s.color = ToSdl(v.color);
        s.tex_coord = {v.uv.x, v.uv.y};
        indices_.push_back(static_cast<int>(vertices_.size()));
        vertices_.push_back(s);
    };
    const uint32_t end = c.firstIndex + c.indexCount;
    for (uint32_t i = c.firstIndex; i < end;) {
        // An axis-aligned quad of one colour (bl, tl, tr, br) is a plain copy: much faster
        // for the software renderer than two triangles.
        if (i + 6 <= end && idx[i + 3] == idx[i] && idx[i + 4] == idx[i + 2] &&
            idx[i + 1] == idx[i] + 1 && idx[i + 2] == idx[i] + 2 && idx[i + 5] == idx[i] + 3) {
            const UIVertex& bl = verts[idx[i]];
            const UIVertex& tl = verts[idx[i] + 1];
            const UIVertex& tr = verts[idx[i] + 2];
            const UIVertex& br = verts[idx[i] + 3];
            const bool aligned =
                Near(bl.position.x, tl.position.x) && Near(tr.position.x, br.position.x) &&
                Near(bl.position.y, br.position.y) && Near(tl.position.y, tr.position.y) &&
                tr.position.x > bl.position.x && tr.position.y > bl.position.y;
            const bool oneColour =
                bl.color == tl.color && bl.color == tr.color && bl.color == br.color;
            const SDL_FRect dst{(bl.position.x + offset.x) * scale,
                                (screenHeight - tl.position.y + offset.y) * scale,
                                (tr.position.x - bl.position.x) * scale,
                                (tl.position.y - bl.position.y) * scale};
            const bool vertical = bl.color == br.color && tl.color == tr.color;
            const bool horizontal = bl.color == tl.color && br.color == tr.color;
            if (aligned && !oneColour && texture == nullptr && shortcuts_ &&
                (vertical || horizontal)) {
                flush();
                FillGradient(dst, vertical, vertical ? tl.color : bl.color,
                             vertical ? bl.color : br.color);
                i += 6;
                continue;
            }
            if (aligned && oneColour) {
                flush();
                SDL_Color col = ToSdl(bl.color);
                if (texture == nullptr) {
                    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
                    SDL_RenderFillRectF(renderer_, &dst);
                } else {
                    const float u0 = std::min(tl.uv.x, tr.uv.x), u1 = std::max(tl.uv.x, tr.uv.x);
                    const float v0 = std::min(tl.uv.y, bl.uv.y), v1 = std::max(tl.uv.y, bl.uv.y);
                    SDL_Rect src{
                        static_cast<int>(std::lround(u0 * static_cast<float>(tex->width))),
                        static_cast<int>(std::lround(v0 * static_cast<float>(tex->height))),
                        static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tex->width))),
                        static_cast<int>(std::lround((v1 - v0) * static_cast<float>(tex->height)))};
                    if (src.w > 0 && src.h > 0) {
                        int flip = SDL_FLIP_NONE;
                        if (tl.uv.x > tr.uv.x)
                            flip |= SDL_FLIP_HORIZONTAL;
                        if (tl.uv.y > bl.uv.y)
                            flip |= SDL_FLIP_VERTICAL;
                        SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
                        SDL_SetTextureAlphaMod(texture, col.a);
                        if (flip == SDL_FLIP_NONE) {
                            SDL_RenderCopyF(renderer_, texture, &src, &dst);
                        } else {
                            SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr,
                                              static_cast<SDL_RendererFlip>(flip));
                        }
                    }
                }
                i += 6;
                continue;
            }
            // A turned picture that is mostly clear (a ring, a wheel of dots): only the blocks
            // that show anything are drawn.
            const UIVertex* const corners[4] = {&bl, &tl, &tr, &br};
            if (!aligned && oneColour && tex != nullptr &&
                PushVisibleTiles(*tex, corners, offset, scale, screenHeight)) {
                i += 6;
                continue;
            }
        }
        push(idx[i]);
        ++i;
    }
    flush();
}

void SdlUIRenderer::DrawText(const DrawCommand& c, float screenHeight, Vector2 offset) {
    Entry* e = TextTexture(*c.text);
    if (e == nullptr)
        return;
    SDL_Texture* t = e->texture.get();
    SDL_SetTextureBlendMode(t, ToSdl(c.blend));
    const SDL_Color col = ToSdl(c.color);
    const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    if (std::fabs(c.axisX.y) < 1e-4f && std::fabs(c.axisY.x) < 1e-4f && c.axisX.x > 0 &&
        c.axisY.y < 0) {
        SDL_SetTextureColorMod(t, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(t, col.a);
        // Snap unscaled text to whole pixels so that it stays crisp.
        SDL_FRect dst{c.origin.x + offset.x, screenHeight - c.origin.y + offset.y, w * c.axisX.x,
                      h * -c.axisY.y};
        if (Near(c.axisX.x, 1.0f) && Near(-c.axisY.y, 1.0f)) {
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        }
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        return;
    }
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    auto corner = [&](float u, float v, float tu, float tv) {
        Vector2 p = c.origin + c.axisX * u + c.axisY * v;
        SDL_Vertex s;
        s.position = {p.x + offset.x, screenHeight - p.y + offset.y};
        s.color = col;
        s.tex_coord = {tu, tv};
        return s;
    };
    SDL_Vertex q[4] = {corner(0, 0, 0, 0), corner(w, 0, 1, 0), corner(w, h, 1, 1),
                       corner(0, h, 0, 1)};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, t, q, 4, order, 6);
}

void SdlUIRenderer::KeepBake(uint64_t key, Bake bake) {
    bakeBytes_ += bake.bytes;
    if (auto it = bakes_.find(key); it != bakes_.end())
        bakeBytes_ -= it->second.bytes;
    bakes_[key] = std::move(bake);
    // A screen whose runs keep changing must not pile up textures until the next sweep: the
    // longest unused go first, never one drawn this frame.
    while (bakeBytes_ > kBakeBudget) {
        auto oldest = bakes_.end();
        for (auto it = bakes_.begin(); it != bakes_.end(); ++it) {
            if (it->second.lastUsed < frame_ &&
                (oldest == bakes_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        }
        if (oldest == bakes_.end())
            break;
        bakeBytes_ -= oldest->second.bytes;
        bakes_.erase(oldest);
    }
}

void SdlUIRenderer::Evict() {
    if (frame_ % 60 != 0)
        return;
    const uint64_t limit = static_cast<uint64_t>(keepFrames_);
    for (auto it = bakes_.begin(); it != bakes_.end();) {
        if (frame_ - it->second.lastUsed > 30) {
            bakeBytes_ -= it->second.bytes;
            it = bakes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = soft_.begin(); it != soft_.end();) {
        if (frame_ - it->second.lastUsed > 30) {
            it = soft_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = seen_.begin(); it != seen_.end();) {
        it = frame_ - it->second > 2 ? seen_.erase(it) : std::next(it);
    }
    for (auto it = lastSeen_.begin(); it != lastSeen_.end();) {
        it = frame_ - it->second.last > 2 ? lastSeen_.erase(it) : std::next(it);
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        it = frame_ - it->second.lastUsed > limit ? sprites_.erase(it) : std::next(it);
    }
    for (auto it = files_.begin(); it != files_.end();) {
        it = frame_ - it->second.lastUsed > limit ? files_.erase(it) : std::next(it);
    }
    for (auto it = text_.begin(); it != text_.end();) {
        auto& bucket = it->second;
        bucket.erase(
            std::remove_if(bucket.begin(), bucket.end(),
                           [&](const TextEntry& t) { return frame_ - t.entry.lastUsed > limit; }),
            bucket.end());
        it = bucket.empty() ? text_.erase(it) : std::next(it);
    }
}

void SdlUIRenderer::DrawOne(const DrawCommand& c, const DrawList& list, float screenHeight) {
    if (shortcuts_ && PaintsNothing(c, list))
        return;
    SetClip(c, screenHeight);
    if (c.kind == DrawCommand::Kind::Mesh) {
        DrawMesh(c, list, screenHeight);
    } else if (c.text != nullptr) {
        DrawText(c, screenHeight);
    }
}

void SdlUIRenderer::DrawRun(const DrawList& list, const DrawRunPlanner::Run& run,
                            float screenHeight) {
    const DrawRunPlanner::Box& box = run.box;
    const uint64_t key = run.key;
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    SDL_Rect dst{box.x0, box.y0, w, h};
    if (auto it = bakes_.find(key); it != bakes_.end()) {
        it->second.lastUsed = frame_;
        if (clipOn_)
            SDL_RenderSetClipRect(renderer_, nullptr);
        clipOn_ = false;
        SDL_RenderCopy(renderer_, it->second.texture.get(), nullptr, &dst);
        return;
    }
    // Every member has looked the same for a while, so the run is worth its texture at once.
    const auto& commands = list.Commands();
    const Vector2 offset{static_cast<float>(-box.x0), static_cast<float>(-box.y0)};
    bool opaque = false;
    TextureHandle tex = BakeTexture(
        w, h,
        [&] {
            for (size_t i : run.members) {
                const DrawCommand& c = commands[i];
                SetClip(c, screenHeight, offset);
                if (c.kind == DrawCommand::Kind::Mesh) {
                    DrawTriangles(c, list, screenHeight, offset, false);
                } else if (c.text != nullptr) {
                    DrawText(c, screenHeight, offset);
                }
            }
        },
        run.opaque, opaque);
    if (tex != nullptr) {
        SDL_Texture* drawn = tex.get();
        KeepBake(key, {std::move(tex), frame_, opaque, static_cast<size_t>(w) * h * 4});
        ++runsBaked_;
        if (clipOn_)
            SDL_RenderSetClipRect(renderer_, nullptr);
        clipOn_ = false;
        SDL_RenderCopy(renderer_, drawn, nullptr, &dst);
        return;
    }
    for (size_t i : run.members)
        DrawOne(commands[i], list, screenHeight);
}

bool SdlUIRenderer::PaintsNothing(const DrawCommand& c, const DrawList& list) {
    if (c.kind == DrawCommand::Kind::Text)
        return Color::ToByte(c.color.a) == 0;
    const auto& verts = list.Vertices();
    const auto& idx = list.Indices();
    for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
        if (Color::ToByte(verts[idx[k]].color.a) != 0)
            return false;
    }
    return true;
}

void SdlUIRenderer::Draw(const DrawList& list, float screenHeight, const Color* clear) {
    ++frame_;
    softRepeats_.clear();
    const auto& commands = list.Commands();
    const auto& verts = list.Vertices();
    const auto& idx = list.Indices();
    items_.assign(commands.size(), DrawRunPlanner::Item{});
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const float screenWidth = outW > 0 ? static_cast<float>(outW) : 1e6f;
    // What each command looks like this frame, and where it lands.
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        DrawRunPlanner::Item& item = items_[i];
        uint64_t key = 0xCBF29CE484222325ull ^
                       (static_cast<uint64_t>(c.kind) << 8 | static_cast<uint64_t>(c.blend));
        auto mix = [&key](uint64_t v) { key = (key ^ v) * 0x100000001B3ull + (key >> 29); };
        auto q = [](float v) {
            return static_cast<uint64_t>(static_cast<int64_t>(std::lround(v * 8.0f)));
        };
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        auto grow = [&](float x, float y) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        };
        if (c.kind == DrawCommand::Kind::Mesh) {
            if (c.sprite != nullptr && SpriteTexture(*c.sprite, DrawnSize(c, list)) == nullptr)
                continue;  // draws nothing
            mix(c.sprite != nullptr ? c.sprite->Id() : 0);
            for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
                const UIVertex& v = verts[idx[k]];
                mix(q(v.position.x) << 32 ^ q(v.position.y));
                mix(static_cast<uint64_t>(std::lround(v.uv.x * 65536.0f)) << 32 ^
                    static_cast<uint64_t>(std::lround(v.uv.y * 65536.0f)));
                const SDL_Color col = ToSdl(v.color);
                mix(static_cast<uint64_t>(col.r) << 24 | static_cast<uint64_t>(col.g) << 16 |
                    static_cast<uint64_t>(col.b) << 8 | col.a);
                grow(v.position.x, screenHeight - v.position.y);
            }
        } else {
            if (c.text == nullptr)
                continue;
            Entry* e = TextTexture(*c.text);
            if (e == nullptr)
                continue;
            mix(HashRun(*c.text));
            mix(q(c.origin.x) << 32 ^ q(c.origin.y));
            mix(q(c.axisX.x * 64) << 32 ^ q(c.axisX.y * 64));
            mix(q(c.axisY.x * 64) << 32 ^ q(c.axisY.y * 64));
            const SDL_Color col = ToSdl(c.color);
            mix(static_cast<uint64_t>(col.r) << 24 | static_cast<uint64_t>(col.g) << 16 |
                static_cast<uint64_t>(col.b) << 8 | col.a);
            const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
            for (Vector2 p : {c.origin, c.origin + c.axisX * w, c.origin + c.axisY * h,
                              c.origin + c.axisX * w + c.axisY * h}) {
                grow(p.x, screenHeight - p.y);
            }
        }
        if (c.clipped) {
            mix(q(c.clip.x) << 32 ^ q(c.clip.y));
            mix(q(c.clip.width) << 32 ^ q(c.clip.height));
            minX = std::max(minX, c.clip.xMin());
            maxX = std::min(maxX, c.clip.xMax());
            minY = std::max(minY, screenHeight - c.clip.yMax());
            maxY = std::min(maxY, screenHeight - c.clip.yMin());
        }
        // Nothing shows outside the screen: a backdrop that reaches past it still bakes opaque.
        minX = std::max(minX, 0.0f);
        minY = std::max(minY, 0.0f);
        maxX = std::min(maxX, screenWidth);
        maxY = std::min(maxY, screenHeight);
        item.key = key;
        // Which graphic this is: its texture or text, blend and mask, not where or how it is
        // drawn this frame.
        uint64_t identity = 0x84222325CBF29CE4ull ^
                            (static_cast<uint64_t>(c.kind) << 8 | static_cast<uint64_t>(c.blend));
        auto mixIdentity = [&identity](uint64_t v) {
            identity = (identity ^ v) * 0x100000001B3ull + (identity >> 29);
        };
        mixIdentity(c.kind == DrawCommand::Kind::Mesh ? reinterpret_cast<uintptr_t>(c.sprite)
                                                      : reinterpret_cast<uintptr_t>(c.text));
        if (c.clipped) {
            mixIdentity(q(c.clip.x) << 32 ^ q(c.clip.y));
            mixIdentity(q(c.clip.width) << 32 ^ q(c.clip.height));
        }
        item.identity = identity;
        item.box = {static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                    static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY))};
        Seen& seen = lastSeen_[key];
        if (seen.last + 1 != frame_)
            seen.first = frame_;
        seen.last = frame_;
        const bool settled = frame_ - seen.first >= kSettleFrames;
        item.bakeable = baking_ && settled && c.blend == BlendMode::Normal && !item.box.Empty();
        item.opaqueCover = item.bakeable && CoversOpaque(c, list, screenHeight, item.box);
    }
    const auto& runs = planner_.Plan(items_);
    // An opaque baked run that covers the whole output leaves nothing of the clear colour.
    bool covered = false;
    if (!runs.empty() && runs[0].baked && runs[0].box.Contains({0, 0, outW, outH})) {
        auto it = bakes_.find(runs[0].key);
        covered = it != bakes_.end() && it->second.opaque;
    } else if (!runs.empty() && !runs[0].baked && !runs[0].members.empty()) {
        // So does an opaque backdrop drawn first that changes every frame (a slow colour swing).
        covered =
            CoversOpaque(commands[runs[0].members[0]], list, screenHeight, {0, 0, outW, outH});
    }
    if (clear != nullptr && !covered)
        Clear(*clear);
    for (const DrawRunPlanner::Run& run : runs) {
        if (!run.baked) {
            for (size_t k : run.members)
                DrawOne(commands[k], list, screenHeight);
        } else {
            DrawRun(list, run, screenHeight);
        }
    }
    if (clipOn_)
        SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    Evict();
}

}  // namespace engine
