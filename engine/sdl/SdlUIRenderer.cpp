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
    Entry* tex = c.sprite != nullptr ? SpriteTexture(*c.sprite) : nullptr;
    if (c.sprite != nullptr && tex == nullptr) return;  // missing picture: nothing to draw
    SDL_Texture* texture = tex != nullptr ? tex->texture : nullptr;
    const SDL_BlendMode blend = ToSdl(c.blend);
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
        s.position = {v.position.x, screenHeight - v.position.y};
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
                SDL_FRect dst{bl.position.x, screenHeight - tl.position.y, tr.position.x - bl.position.x,
                              tl.position.y - bl.position.y};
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
