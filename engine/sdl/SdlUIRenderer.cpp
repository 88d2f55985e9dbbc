#include "engine/sdl/SdlUIRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/sdl/FontLibrary.h"

namespace engine {

namespace {

uint64_t HashRun(const TextRunData& run) {
    uint64_t h = std::hash<std::string_view>{}(run.text);
    h ^= std::hash<std::string_view>{}(run.font.language) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= (static_cast<uint64_t>(run.font.pixelSize) << 8 | static_cast<uint64_t>(run.font.face)) * 0xFF51AFD7ED558CCDull;
    return h;
}

SDL_Color ToSdl(Color c) { return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)}; }

SDL_BlendMode ToSdl(BlendMode b) { return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

bool Near(float a, float b) { return std::fabs(a - b) < 0.01f; }

}  // namespace

SdlUIRenderer::SdlUIRenderer(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

SdlUIRenderer::~SdlUIRenderer() {
    for (auto& [key, b] : bakes_) SDL_DestroyTexture(b.texture);
    for (auto& [id, e] : sprites_) {
        if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
    }
    for (auto& [h, list] : text_) {
        for (TextEntry& t : list) {
            if (t.entry.texture != nullptr) SDL_DestroyTexture(t.entry.texture);
        }
    }
}

void SdlUIRenderer::Clear(Color color) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

SdlUIRenderer::Entry* SdlUIRenderer::SpriteTexture(const Sprite& sprite) {
    if (auto it = sprites_.find(sprite.Id()); it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture != nullptr ? &it->second : nullptr;
    }
    SDL_Surface* surface = nullptr;
    if (const PixelBuffer* px = sprite.Pixels()) {
        surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px->rgba.data()), px->width, px->height, 32,
                                                     px->width * 4, SDL_PIXELFORMAT_RGBA32);
    } else if (!sprite.Path().empty()) {
        surface = IMG_Load(sprite.Path().c_str());
        if (surface == nullptr) Log::Error("cannot load image " + sprite.Path() + ": " + IMG_GetError());
    }
    Entry e;
    if (surface != nullptr) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        e.width = surface->w;
        e.height = surface->h;
        SDL_FreeSurface(surface);
        if (e.texture != nullptr) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
            ++spriteBuilt_;
        }
    }
    e.lastUsed = frame_;
    // A sprite that failed keeps its empty entry, so the file is not retried every frame.
    auto& stored = sprites_[sprite.Id()] = e;
    return stored.texture != nullptr ? &stored : nullptr;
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
    if (SDL_Surface* s = fonts_.Render(run.font, run.text)) {
        t.entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
        t.entry.width = s->w;
        t.entry.height = s->h;
        SDL_FreeSurface(s);
        if (t.entry.texture != nullptr) {
            SDL_SetTextureBlendMode(t.entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.entry.texture, SDL_ScaleModeLinear);
        }
    }
    ++textBuilt_;
    bucket.push_back(std::move(t));
    return bucket.back().entry.texture != nullptr ? &bucket.back().entry : nullptr;
}

void SdlUIRenderer::SetClip(const DrawCommand& c, float screenHeight) {
    if (!c.clipped) {
        if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipOn_ = false;
        return;
    }
    const int x0 = static_cast<int>(std::floor(c.clip.xMin()));
    const int x1 = static_cast<int>(std::ceil(c.clip.xMax()));
    const int y0 = static_cast<int>(std::floor(screenHeight - c.clip.yMax()));
    const int y1 = static_cast<int>(std::ceil(screenHeight - c.clip.yMin()));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
    clipOn_ = true;
}

void SdlUIRenderer::DrawMesh(const DrawCommand& c, const DrawList& list, float screenHeight) {
    if (c.sprite != nullptr && SpriteTexture(*c.sprite) == nullptr) return;  // missing picture
    if (DrawBaked(c, list, screenHeight)) return;
    DrawTriangles(c, list, screenHeight, {}, false);
}

bool SdlUIRenderer::DrawBaked(const DrawCommand& c, const DrawList& list, float screenHeight) {
    if (c.blend != BlendMode::Normal || c.indexCount < 6) return false;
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
    const int w = static_cast<int>(std::ceil(maxX) - x0), h = static_cast<int>(std::ceil(maxY) - y0);
    if (w <= 0 || h <= 0 || w * h < 1024 || w > 4096 || h > 4096) return false;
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
        mix(static_cast<uint64_t>(col.r) << 24 | static_cast<uint64_t>(col.g) << 16 | static_cast<uint64_t>(col.b) << 8 |
            col.a);
    }
    SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), w, h};
    if (auto it = bakes_.find(key); it != bakes_.end()) {
        it->second.lastUsed = frame_;
        SDL_RenderCopy(renderer_, it->second.texture, nullptr, &dst);
        return true;
    }
    // Only what stayed the same since the last frame is worth a texture.
    auto seen = seen_.find(key);
    const bool stable = seen != seen_.end() && seen->second + 1 == frame_;
    seen_[key] = frame_;
    if (!stable) return false;

    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (target == nullptr) return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    DrawTriangles(c, list, screenHeight, {-x0, -y0}, false);
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target);
    if (clipOn_) SetClip(c, screenHeight);
    if (!read) return false;
    // Blending onto a clear texture leaves colours multiplied by their alpha; undo that so the
    // texture blends like the original drawing.
    bool opaque = true;
    for (uint32_t& p : pixels) {
        const uint32_t a = p >> 24;
        if (a == 255) continue;
        opaque = false;
        if (a == 0) {
            p = 0;
            continue;
        }
        auto un = [a](uint32_t ch) { return std::min<uint32_t>(255, (ch * 255 + a / 2) / a); };
        p = a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (tex == nullptr) return false;
    SDL_UpdateTexture(tex, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    bakes_[key] = {tex, frame_, opaque};
    ++baked_;
    SDL_RenderCopy(renderer_, tex, nullptr, &dst);
    return true;
}

void SdlUIRenderer::DrawTriangles(const DrawCommand& c, const DrawList& list, float screenHeight, Vector2 offset,
                                  bool copy) {
    Entry* tex = c.sprite != nullptr ? SpriteTexture(*c.sprite) : nullptr;
    if (c.sprite != nullptr && tex == nullptr) return;
    SDL_Texture* texture = tex != nullptr ? tex->texture : nullptr;
    const SDL_BlendMode blend = copy ? SDL_BLENDMODE_NONE : ToSdl(c.blend);
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, blend);
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    const auto& verts = list.Vertices();
    const auto& idx = list.Indices();
    vertices_.clear();
    indices_.clear();
    auto flush = [&] {
        if (indices_.empty()) return;
        if (texture != nullptr) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        vertices_.clear();
        indices_.clear();
    };
    auto push = [&](uint32_t vi) {
        const UIVertex& v = verts[vi];
        SDL_Vertex s;
        s.position = {v.position.x + offset.x, screenHeight - v.position.y + offset.y};
        s.color = ToSdl(v.color);
        s.tex_coord = {v.uv.x, v.uv.y};
        indices_.push_back(static_cast<int>(vertices_.size()));
        vertices_.push_back(s);
    };
    const uint32_t end = c.firstIndex + c.indexCount;
    for (uint32_t i = c.firstIndex; i < end;) {
        // An axis-aligned quad of one colour (bl, tl, tr, br) is a plain copy: much faster
        // for the software renderer than two triangles.
        if (i + 6 <= end && idx[i + 3] == idx[i] && idx[i + 4] == idx[i + 2] && idx[i + 1] == idx[i] + 1 &&
            idx[i + 2] == idx[i] + 2 && idx[i + 5] == idx[i] + 3) {
            const UIVertex& bl = verts[idx[i]];
            const UIVertex& tl = verts[idx[i] + 1];
            const UIVertex& tr = verts[idx[i] + 2];
            const UIVertex& br = verts[idx[i] + 3];
            const bool aligned = Near(bl.position.x, tl.position.x) && Near(tr.position.x, br.position.x) &&
                                 Near(bl.position.y, br.position.y) && Near(tl.position.y, tr.position.y) &&
                                 tr.position.x > bl.position.x && tr.position.y > bl.position.y;
            const bool oneColour = bl.color == tl.color && bl.color == tr.color && bl.color == br.color;
            if (aligned && oneColour) {
                flush();
                SDL_FRect dst{bl.position.x + offset.x, screenHeight - tl.position.y + offset.y,
                              tr.position.x - bl.position.x, tl.position.y - bl.position.y};
                SDL_Color col = ToSdl(bl.color);
                if (texture == nullptr) {
                    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
                    SDL_RenderFillRectF(renderer_, &dst);
                } else {
                    const float u0 = std::min(tl.uv.x, tr.uv.x), u1 = std::max(tl.uv.x, tr.uv.x);
                    const float v0 = std::min(tl.uv.y, bl.uv.y), v1 = std::max(tl.uv.y, bl.uv.y);
                    SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tex->width))),
                                 static_cast<int>(std::lround(v0 * static_cast<float>(tex->height))),
                                 static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tex->width))),
                                 static_cast<int>(std::lround((v1 - v0) * static_cast<float>(tex->height)))};
                    if (src.w > 0 && src.h > 0) {
                        int flip = SDL_FLIP_NONE;
                        if (tl.uv.x > tr.uv.x) flip |= SDL_FLIP_HORIZONTAL;
                        if (tl.uv.y > bl.uv.y) flip |= SDL_FLIP_VERTICAL;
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
        }
        push(idx[i]);
        ++i;
    }
    flush();
}

void SdlUIRenderer::DrawText(const DrawCommand& c, float screenHeight) {
    Entry* e = TextTexture(*c.text);
    if (e == nullptr) return;
    SDL_Texture* t = e->texture;
    SDL_SetTextureBlendMode(t, ToSdl(c.blend));
    const SDL_Color col = ToSdl(c.color);
    const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    if (std::fabs(c.axisX.y) < 1e-4f && std::fabs(c.axisY.x) < 1e-4f && c.axisX.x > 0 && c.axisY.y < 0) {
        SDL_SetTextureColorMod(t, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(t, col.a);
        // Snap unscaled text to whole pixels so that it stays crisp.
        SDL_FRect dst{c.origin.x, screenHeight - c.origin.y, w * c.axisX.x, h * -c.axisY.y};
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
        s.position = {p.x, screenHeight - p.y};
        s.color = col;
        s.tex_coord = {tu, tv};
        return s;
    };
    SDL_Vertex q[4] = {corner(0, 0, 0, 0), corner(w, 0, 1, 0), corner(w, h, 1, 1), corner(0, h, 0, 1)};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, t, q, 4, order, 6);
}

void SdlUIRenderer::Evict() {
    if (frame_ % 60 != 0) return;
    const uint64_t limit = static_cast<uint64_t>(keepFrames_);
    for (auto it = bakes_.begin(); it != bakes_.end();) {
        if (frame_ - it->second.lastUsed > 30) {
            SDL_DestroyTexture(it->second.texture);
            it = bakes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = seen_.begin(); it != seen_.end();) {
        it = frame_ - it->second > 2 ? seen_.erase(it) : std::next(it);
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (frame_ - it->second.lastUsed > limit) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = text_.begin(); it != text_.end();) {
        auto& bucket = it->second;
        bucket.erase(std::remove_if(bucket.begin(), bucket.end(),
                                    [&](TextEntry& t) {
                                        if (frame_ - t.entry.lastUsed <= limit) return false;
                                        if (t.entry.texture != nullptr) SDL_DestroyTexture(t.entry.texture);
                                        return true;
                                    }),
                     bucket.end());
        it = bucket.empty() ? text_.erase(it) : std::next(it);
    }
}

void SdlUIRenderer::Draw(const DrawList& list, float screenHeight) {
    ++frame_;
    for (const DrawCommand& c : list.Commands()) {
        SetClip(c, screenHeight);
        if (c.kind == DrawCommand::Kind::Mesh) {
            DrawMesh(c, list, screenHeight);
        } else if (c.text != nullptr) {
            DrawText(c, screenHeight);
        }
    }
    if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    Evict();
}

}  // namespace engine
