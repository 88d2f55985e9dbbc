#include "engine/sdl/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

enum class Script { Latin, Japanese, Korean, SimplifiedChinese, TraditionalChinese, Thai };

Script ScriptOf(std::string_view language) {
    auto starts = [&](std::string_view p) { return language.substr(0, p.size()) == p; };
    if (starts("ja"))
        return Script::Japanese;
    if (starts("ko"))
        return Script::Korean;
    if (starts("th"))
        return Script::Thai;
    if (starts("zh")) {
        if (language.find("TW") != std::string_view::npos ||
            language.find("HK") != std::string_view::npos ||
            language.find("Hant") != std::string_view::npos) {
            return Script::TraditionalChinese;
        }
        return Script::SimplifiedChinese;
    }
    return Script::Latin;
}

bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x3000 || cp == '\n';
}

}  // namespace

FontLibrary::FontLibrary(FontSettings settings) : settings_(std::move(settings)) {}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_)
        TTF_CloseFont(font);
}

std::vector<FontLibrary::FaceFile> FontLibrary::Chain(const FontSpec& font) const {
    const bool bold = font.face == FontFace::Bold;
    if (font.face == FontFace::Icons)
        return {{settings_.icons, 0}};
    const FaceFile latin{bold ? settings_.latinBold : settings_.latinRegular, 0};
    const FaceFile thai{bold ? settings_.thaiBold : settings_.thaiRegular, 0};
    const std::string& cjk = bold ? settings_.cjkBold : settings_.cjkRegular;
    const Script script = ScriptOf(font.language);
    auto cjkFace = [&](Script s) {
        switch (s) {
            case Script::Japanese:
                return FaceFile{cjk, settings_.cjkIndexJapanese};
            case Script::Korean:
                return FaceFile{cjk, settings_.cjkIndexKorean};
            case Script::TraditionalChinese:
                return FaceFile{cjk, settings_.cjkIndexTraditionalChinese};
            default:
                return FaceFile{cjk, settings_.cjkIndexSimplifiedChinese};
        }
    };
    switch (script) {
        case Script::Latin:
            return {latin, cjkFace(Script::SimplifiedChinese), thai};
        case Script::Thai:
            return {thai, latin, cjkFace(Script::SimplifiedChinese)};
        default:
            return {cjkFace(script), latin, thai};
    }
}

std::pair<std::string, int> FontLibrary::PrimaryFace(const FontSpec& font) const {
    FaceFile f = Chain(font).front();
    return {f.path, f.index};
}

FontLibrary::Font* FontLibrary::Open(const FaceFile& face, int pixelSize, bool thai) {
    auto key = std::make_tuple(face.path, face.index, pixelSize);
    if (auto it = open_.find(key); it != open_.end())
        return it->second;
    if (failed_.count(key))
        return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (f == nullptr) {
        failed_[key] = true;
        Log::Error("FontLibrary: cannot open " + face.path + " (" + TTF_GetError() + ")");
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(f, 1);
    // Thai needs its shaping rules (marks above and below the consonants).
    if (thai)
        TTF_SetFontScriptName(f, "Thai");
    open_.emplace(key, f);
    return f;
}

std::vector<FontLibrary::Font*> FontLibrary::Fonts(const FontSpec& font) {
    std::vector<Font*> fonts;
    for (const FaceFile& face : Chain(font)) {
        bool thai = face.path == settings_.thaiRegular || face.path == settings_.thaiBold;
        if (Font* f = Open(face, std::max(1, font.pixelSize), thai))
            fonts.push_back(f);
    }
    return fonts;
}

bool FontLibrary::Available(const FontSpec& font) {
    FaceFile f = Chain(font).front();
    bool thai = f.path == settings_.thaiRegular || f.path == settings_.thaiBold;
    return Open(f, std::max(1, font.pixelSize), thai) != nullptr;
}

std::vector<FontLibrary::Piece> FontLibrary::Split(const std::vector<Font*>& fonts,
                                                   std::string_view utf8) {
    std::vector<Piece> pieces;
    if (fonts.empty())
        return pieces;
    Font* current = nullptr;
    size_t start = 0;
    for (size_t i = 0; i < utf8.size();) {
        const size_t at = i;
        const uint32_t cp = utf8::Next(utf8, i);
        Font* choice = fonts.front();
        // Spaces, marks and joiners stay with the run they are in, so shaping is unbroken.
        const bool neutral = IsSpace(cp) || (cp >= 0x200B && cp <= 0x200D) ||
                             (cp >= 0x0E31 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E) ||
                             (cp >= 0x0300 && cp <= 0x036F) || cp == 0xFE0F;
        if (neutral && current != nullptr) {
            choice = current;
        } else {
            for (Font* f : fonts) {
                if (TTF_GlyphIsProvided32(f, cp)) {
                    choice = f;
                    break;
                }
            }
        }
        if (choice != current) {
            if (current != nullptr)
                pieces.push_back({start, at, current});
            current = choice;
            start = at;
        }
    }
    if (current != nullptr)
        pieces.push_back({start, utf8.size(), current});
    return pieces;
}

float FontLibrary::MeasureWidth(const FontSpec& font, std::string_view utf8) {
    if (utf8.empty())
        return 0.0f;
    std::string key;
    key.reserve(utf8.size() + font.language.size() + 12);
    key += static_cast<char>('0' + static_cast<int>(font.face));
    key += font.language;
    key += '|';
    key += std::to_string(font.pixelSize);
    key += '|';
    key += utf8;
    if (auto it = widths_.find(key); it != widths_.end())
        return it->second;
    float width = 0.0f;
    std::string piece;
    for (const Piece& p : Split(Fonts(font), utf8)) {
        piece.assign(utf8.substr(p.start, p.end - p.start));
        int w = 0, h = 0;
        if (TTF_SizeUTF8(p.font, piece.c_str(), &w, &h) == 0)
            width += static_cast<float>(w);
    }
    if (widths_.size() > 50000)
        widths_.clear();
    widths_.emplace(std::move(key), width);
    return width;
}

FontMetrics FontLibrary::Metrics(const FontSpec& font) {
    auto fonts = Fonts(font);
    if (fonts.empty()) {
        float s = static_cast<float>(font.pixelSize);
        return {s * 0.9f, s * 0.3f, s * 1.3f};
    }
    Font* f = fonts.front();
    FontMetrics m;
    m.ascent = static_cast<float>(TTF_FontAscent(f));
    m.descent = static_cast<float>(-TTF_FontDescent(f));
    m.lineHeight = static_cast<float>(std::max(TTF_FontLineSkip(f), TTF_FontHeight(f)));
    return m;
}

SDL_Surface* FontLibrary::Render(const FontSpec& font, std::string_view utf8) {
    if (utf8.empty())
        return nullptr;
    auto fonts = Fonts(font);
    if (fonts.empty())
        return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    auto pieces = Split(fonts, utf8);
    std::string text;
    if (pieces.size() == 1) {
        text.assign(utf8);
        SDL_Surface* s = TTF_RenderUTF8_Blended(pieces[0].font, text.c_str(), white);
        if (s == nullptr || s->format->format == SDL_PIXELFORMAT_ARGB8888)
            return s;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        return converted;
    }
    // Several faces: draw each piece and lay them side by side on the primary face's baseline.
    Font* primary = fonts.front();
    const int ascent = TTF_FontAscent(primary);
    const int height = TTF_FontHeight(primary);
    std::vector<std::pair<SDL_Surface*, int>> parts;  // surface and x
    int x = 0;
    for (const Piece& p : pieces) {
        text.assign(utf8.substr(p.start, p.end - p.start));
        int w = 0, h = 0;
        TTF_SizeUTF8(p.font, text.c_str(), &w, &h);
        SDL_Surface* s = TTF_RenderUTF8_Blended(p.font, text.c_str(), white);
        if (s != nullptr)
            parts.emplace_back(s, x);
        x += w;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(x, 1), std::max(height, 1), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (out != nullptr) {
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        for (size_t i = 0; i < parts.size(); ++i) {
            SDL_Surface* s = parts[i].first;
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect dst{parts[i].second, ascent - TTF_FontAscent(pieces[i].font), s->w, s->h};
            SDL_BlitSurface(s, nullptr, out, &dst);
        }
    }
    for (auto& [s, px] : parts)
        SDL_FreeSurface(s);
    return out;
}

std::vector<uint32_t> FontLibrary::MissingInPrimaryFace(const FontSpec& font,
                                                        std::string_view utf8) {
    std::vector<uint32_t> missing;
    auto fonts = Fonts(font);
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = utf8::Next(utf8, i);
        if (IsSpace(cp))
            continue;
        if (fonts.empty() || !TTF_GlyphIsProvided32(fonts.front(), cp))
            missing.push_back(cp);
    }
    return missing;
}

std::vector<uint32_t> FontLibrary::MissingInAllFaces(const FontSpec& font, std::string_view utf8) {
    std::vector<uint32_t> missing;
    auto fonts = Fonts(font);
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = utf8::Next(utf8, i);
        if (IsSpace(cp))
            continue;
        bool found = false;
        for (Font* f : fonts)
            found = found || TTF_GlyphIsProvided32(f, cp);
        if (!found)
            missing.push_back(cp);
    }
    return missing;
}

}  // namespace engine
