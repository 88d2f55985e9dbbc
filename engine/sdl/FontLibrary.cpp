/*
 * Measures and renders text with SDL_ttf, picking a face for each character from a chain that
 * depends on language and weight. Chain lists the files, Face opens and sizes them, Faces ties a
 * chain to one spec, and Split cuts a string into pieces that MeasureWidth and Render handle one
 * by one. An open face is shared by specs of different sizes, so it has to be fetched again
 * through Face or Faces once another spec may have resized it. Widths and metrics are cached by
 * spec and text.
 */
#include "engine/sdl/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

enum class Script { Latin, Japanese, Korean, SimplifiedChinese, TraditionalChinese, Thai };

// Goes by prefix: "zh-TW", "zh-HK" and "zh-Hant" give traditional Chinese, other "zh" codes
// simplified. A code that matches nothing, the empty one included, gives Latin.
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

// Includes the no-break space (0xA0) and the ideographic space (0x3000). Split keeps these in the
// current piece, and the two lists of missing characters skip them.
bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x3000 || cp == '\n';
}

}  // namespace

FontLibrary::FontLibrary(FontSettings settings) : settings_(std::move(settings)) {}

FontLibrary::~FontLibrary() = default;

// The order is the order of preference: later faces fill in what earlier ones lack. "ja" gives the
// CJK file at its Japanese index, then Latin, then Thai; "en" gives Latin, simplified Chinese,
// Thai. Icons have no fallback.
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

// The mapping is tried once per path and its result kept, a null one included. CJK faces that
// differ only in their index share one mapping, which must stay alive as long as a face opened
// from it.
FontLibrary::Font* FontLibrary::OpenFace(const FaceFile& face, int pixelSize) {
    auto [it, added] = files_.try_emplace(face.path);
    if (added)
        it->second = MappedFile::Open(face.path);
    const MappedFile* file = it->second.get();
    // A file that cannot be mapped is read as a stream, as SDL_ttf reads it by itself.
    if (file == nullptr || file->Size() > static_cast<size_t>(INT32_MAX))
        return TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    // SDL takes the length as an int, which is why larger files went through the stream above.
    SDL_RWops* rw = SDL_RWFromConstMem(file->Data(), static_cast<int>(file->Size()));
    if (rw == nullptr)
        return nullptr;
    // SDL_ttf closes the memory stream with the face; the mapping stays in files_.
    return TTF_OpenFontIndexRW(rw, 1, pixelSize, face.index);
}

// Returns the face set to pixelSize, or null. There is one font per path and index, resized in
// place: asking for 30 px and then 20 px returns the same pointer twice, and the first caller's
// font is now at 20 px too.
FontLibrary::Font* FontLibrary::Face(const FaceFile& face, int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    FaceKey key{face.path, face.index};
    Font* f = nullptr;
    if (auto it = open_.find(key); it != open_.end()) {
        f = it->second.get();
    } else {
        // A face that failed to open is not tried again, so its error is logged once and not at
        // each text.
        if (failed_.count(key))
            return nullptr;
        FontHandle opened(OpenFace(face, pixelSize));
        if (!opened) {
            failed_.insert(key);
            Log::Error("FontLibrary: cannot open " + face.path + " (" + TTF_GetError() + ")");
            return nullptr;
        }
        f = opened.get();
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(f, 1);
        // Thai needs its shaping rules (marks above and below the consonants).
        if (face.path == settings_.thaiRegular || face.path == settings_.thaiBold)
            TTF_SetFontScriptName(f, "Thai");
        // The pointer f stays valid through the move, since the handle passes on ownership of the
        // same font.
        open_.emplace(std::move(key), std::move(opened));
        sizes_[f] = pixelSize;
        return f;
    }
    int& size = sizes_[f];
    // Setting a size throws away the glyphs SDL_ttf has cached, so it is skipped when the size
    // already fits. The new size is recorded only on success; after a failure the next call tries
    // again.
    if (size != pixelSize) {
        if (TTF_SetFontSize(f, pixelSize) != 0) {
            Log::Error("FontLibrary: cannot set " + face.path + " to " + std::to_string(pixelSize) +
                       " px (" + TTF_GetError() + ")");
            return nullptr;
        }
        size = pixelSize;
    }
    return f;
}

// Opens no file yet; At does that when an entry is first asked for.
FontLibrary::Faces::Faces(FontLibrary& library, const FontSpec& font)
    : library_(library),
      chain_(library.Chain(font)),
      size_(std::max(1, font.pixelSize)),
      opened_(chain_.size(), nullptr),
      tried_(chain_.size(), false) {}

// The index must be below the chain's length. A null from the first try is remembered and returned
// from then on.
FontLibrary::Font* FontLibrary::Faces::At(size_t i) {
    if (tried_[i]) {
        // Another spec may have set the shared face to its own size in the meantime.
        return opened_[i] != nullptr ? library_.Face(chain_[i], size_) : nullptr;
    }
    tried_[i] = true;
    opened_[i] = library_.Face(chain_[i], size_);
    return opened_[i];
}

// The first face that opens, which need not be the first of the chain: without a usable Latin
// file, English text takes its metrics from the CJK face.
FontLibrary::Font* FontLibrary::Faces::Primary() {
    for (size_t i = 0; i < chain_.size(); ++i) {
        if (Font* f = At(i))
            return f;
    }
    return nullptr;
}

// When no face has the character, the primary one is returned and draws its missing-glyph shape.
// Null means that no face of the chain could be opened.
FontLibrary::Font* FontLibrary::Faces::For(uint32_t cp) {
    Font* primary = nullptr;
    for (size_t i = 0; i < chain_.size(); ++i) {
        Font* f = At(i);
        if (f == nullptr)
            continue;
        if (primary == nullptr)
            primary = f;
        if (TTF_GlyphIsProvided32(f, cp))
            return f;
    }
    return primary;
}

std::vector<FontLibrary::Font*> FontLibrary::Faces::All() {
    std::vector<Font*> all;
    for (size_t i = 0; i < chain_.size(); ++i) {
        if (Font* f = At(i))
            all.push_back(f);
    }
    return all;
}

// Looks at the first face of the chain only, so it can be false while Primary still finds a
// fallback.
bool FontLibrary::Available(const FontSpec& font) {
    return Face(Chain(font).front(), font.pixelSize) != nullptr;
}

// The pieces are byte ranges, end excluded, that cover the text in order without gaps. With a
// Latin primary face, "A", a three-byte kanji it lacks and "B" give 0-1, 1-4 and 4-5. The result
// is empty when the text is empty or no face opens.
std::vector<FontLibrary::Piece> FontLibrary::Split(Faces& faces, std::string_view utf8) {
    std::vector<Piece> pieces;
    Font* primary = faces.Primary();
    if (primary == nullptr)
        return pieces;
    Font* current = nullptr;
    size_t start = 0;
    for (size_t i = 0; i < utf8.size();) {
        // Next moves i past the character, so its first byte is kept here: a new piece starts
        // there and the one before it ends there.
        const size_t at = i;
        const uint32_t cp = utf8::Next(utf8, i);
        Font* choice = primary;
        // Spaces, marks and joiners stay with the run they are in, so shaping is unbroken.
        const bool neutral = IsSpace(cp) || (cp >= 0x200B && cp <= 0x200D) ||
                             (cp >= 0x0E31 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E) ||
                             (cp >= 0x0300 && cp <= 0x036F) || cp == 0xFE0F;
        // A neutral character at the very start has no piece to stay with and is matched like the
        // others.
        if (neutral && current != nullptr) {
            choice = current;
        } else if (!TTF_GlyphIsProvided32(primary, cp)) {
            // Only a character the primary face lacks opens the fallback faces.
            choice = faces.For(cp);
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

// The text goes last, so a '|' inside it cannot be taken for a separator. Face value 0, "en", 24
// px and "Hi" give "0en|24|Hi".
std::string FontLibrary::Key(const FontSpec& font, std::string_view utf8) {
    std::string key;
    key.reserve(utf8.size() + font.language.size() + 12);
    key += static_cast<char>('0' + static_cast<int>(font.face));
    key += font.language;
    key += '|';
    key += std::to_string(font.pixelSize);
    key += '|';
    key += utf8;
    return key;
}

float FontLibrary::MeasureWidth(const FontSpec& font, std::string_view utf8) {
    if (utf8.empty())
        return 0.0f;
    std::string key = Key(font, utf8);
    if (auto it = widths_.find(key); it != widths_.end())
        return it->second;
    float width = 0.0f;
    std::string piece;
    Faces faces(*this, font);
    // The width is the sum over the pieces, so there is no kerning across a change of face. A
    // piece that cannot be measured adds nothing.
    for (const Piece& p : Split(faces, utf8)) {
        piece.assign(utf8.substr(p.start, p.end - p.start));
        int w = 0, h = 0;
        if (TTF_SizeUTF8(p.font, piece.c_str(), &w, &h) == 0)
            width += static_cast<float>(w);
    }
    // Past 50000 entries the whole cache is dropped and fills again as texts are measured. Widths
    // are returned by value, so no caller is left with a reference into it.
    if (widths_.size() > 50000)
        widths_.clear();
    widths_.emplace(std::move(key), width);
    return width;
}

FontMetrics FontLibrary::Metrics(const FontSpec& font) {
    // Layout asks for these every frame; kept, they spare resizing a shared face each time.
    std::string key = Key(font, {});
    if (auto it = metrics_.find(key); it != metrics_.end())
        return it->second;
    Faces faces(*this, font);
    Font* f = faces.Primary();
    FontMetrics m;
    if (f == nullptr) {
        // Layout still gets usable sizes when no face opens: 20 px gives ascent 18, descent 6 and
        // line height 26.
        float s = static_cast<float>(font.pixelSize);
        m = {s * 0.9f, s * 0.3f, s * 1.3f};
    } else {
        m.ascent = static_cast<float>(TTF_FontAscent(f));
        // SDL_ttf gives the descent as a negative offset from the baseline; it is kept as a
        // positive distance, so -5 becomes 5.
        m.descent = static_cast<float>(-TTF_FontDescent(f));
        m.lineHeight = static_cast<float>(std::max(TTF_FontLineSkip(f), TTF_FontHeight(f)));
    }
    metrics_.emplace(std::move(key), m);
    return m;
}

// Returns white text whose shape is in the alpha channel, as ARGB8888, or null when the text is
// empty, no face opens or SDL fails. The text is not empty past the first check, so Split gives at
// least one piece once a primary face is there.
SurfaceHandle FontLibrary::Render(const FontSpec& font, std::string_view utf8) {
    if (utf8.empty())
        return nullptr;
    Faces faces(*this, font);
    Font* primary = faces.Primary();
    if (primary == nullptr)
        return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    auto pieces = Split(faces, utf8);
    std::string text;
    if (pieces.size() == 1) {
        text.assign(utf8);
        SurfaceHandle s(TTF_RenderUTF8_Blended(pieces[0].font, text.c_str(), white));
        if (s == nullptr || s->format->format == SDL_PIXELFORMAT_ARGB8888)
            return s;
        return SurfaceHandle(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    // Several faces: draw each piece and lay them side by side on the primary face's baseline.
    const int ascent = TTF_FontAscent(primary);
    const int height = TTF_FontHeight(primary);
    struct Part {
        SurfaceHandle surface;
        int x = 0;
        int ascent = 0;
    };
    std::vector<Part> parts;
    int x = 0;
    for (const Piece& p : pieces) {
        text.assign(utf8.substr(p.start, p.end - p.start));
        int w = 0, h = 0;
        TTF_SizeUTF8(p.font, text.c_str(), &w, &h);
        if (SurfaceHandle s{TTF_RenderUTF8_Blended(p.font, text.c_str(), white)})
            parts.push_back({std::move(s), x, TTF_FontAscent(p.font)});
        // The position advances even if the piece failed to render, which leaves a gap and keeps
        // the total equal to what MeasureWidth adds up.
        x += w;
    }
    // A side of at least 1 px keeps text of zero width from asking for an empty surface.
    SurfaceHandle out(SDL_CreateRGBSurfaceWithFormat(0, std::max(x, 1), std::max(height, 1), 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
    if (out != nullptr) {
        // The background is transparent white, not transparent black, so that smoothing between
        // pixels later does not darken the glyph edges.
        SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        for (Part& part : parts) {
            SDL_Surface* s = part.surface.get();
            // Without blending the piece's pixels are copied with their alpha, instead of being
            // mixed into the transparent background.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            // Lines up the baselines: with a primary ascent of 20, a piece with ascent 16 is
            // placed 4 px down.
            SDL_Rect dst{part.x, ascent - part.ascent, s->w, s->h};
            SDL_BlitSurface(s, nullptr, out.get(), &dst);
        }
    }
    return out;
}

// Characters come in text order and repeat as often as they occur. If no face opens, each
// character that is not a space is listed.
std::vector<uint32_t> FontLibrary::MissingInPrimaryFace(const FontSpec& font,
                                                        std::string_view utf8) {
    std::vector<uint32_t> missing;
    Faces faces(*this, font);
    Font* primary = faces.Primary();
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = utf8::Next(utf8, i);
        if (IsSpace(cp))
            continue;
        if (primary == nullptr || !TTF_GlyphIsProvided32(primary, cp))
            missing.push_back(cp);
    }
    return missing;
}

std::vector<uint32_t> FontLibrary::MissingInAllFaces(const FontSpec& font, std::string_view utf8) {
    std::vector<uint32_t> missing;
    Faces faces(*this, font);
    // Unlike Split, this opens the whole chain at once. If nothing opens, the list is empty and
    // each character that is not a space counts as missing.
    const std::vector<Font*> all = faces.All();
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = utf8::Next(utf8, i);
        if (IsSpace(cp))
            continue;
        bool found = false;
        for (Font* f : all)
            found = found || TTF_GlyphIsProvided32(f, cp);
        if (!found)
            missing.push_back(cp);
    }
    return missing;
}

}  // namespace engine
