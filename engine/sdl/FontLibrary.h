#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/sdl/FontSettings.h"
#include "engine/ui/TextMeasurer.h"

struct SDL_Surface;
struct _TTF_Font;

namespace engine {

// The faces text is drawn with, through SDL_ttf (shaped by HarfBuzz). SDL_ttf has no glyph
// fallback, so the face is chosen by the text's language: Noto Sans for the Latin and
// Cyrillic languages, the matching face of the Noto Sans CJK collection for Japanese,
// Korean and the two Chinese scripts, Noto Sans Thai for Thai. Characters the chosen face
// lacks (digits in the Thai face, a Chinese name in a French text) are drawn with the next
// face of a fixed fallback list that has them.
//
// Needs TTF_Init (SdlSystem) for its whole life. Fonts open on first use and stay open.
class FontLibrary final : public ITextMeasurer {
  public:
    explicit FontLibrary(FontSettings settings);
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    float MeasureWidth(const FontSpec& font, std::string_view utf8) override;
    FontMetrics Metrics(const FontSpec& font) override;

    // Draws a run in white on transparent (ARGB8888), the size MeasureWidth and Metrics
    // promise. Null for empty text or when no face could be opened. The caller owns it.
    SDL_Surface* Render(const FontSpec& font, std::string_view utf8);

    // Code points of `utf8` that the face chosen for the language (the first of the list)
    // lacks, ignoring white space.
    std::vector<uint32_t> MissingInPrimaryFace(const FontSpec& font, std::string_view utf8);
    // Code points that no face of the list has.
    std::vector<uint32_t> MissingInAllFaces(const FontSpec& font, std::string_view utf8);
    // The file and collection index of the face chosen for a spec, for tools and tests.
    std::pair<std::string, int> PrimaryFace(const FontSpec& font) const;
    // Whether the primary face opened (false: the font file is missing).
    bool Available(const FontSpec& font);

  private:
    struct FaceFile {
        std::string path;
        int index = 0;
    };
    using Font = _TTF_Font;
    std::vector<FaceFile> Chain(const FontSpec& font) const;
    Font* Open(const FaceFile& face, int pixelSize, bool thai);
    std::vector<Font*> Fonts(const FontSpec& font);
    // Splits text into pieces drawn with one face each.
    struct Piece {
        size_t start, end;
        Font* font;
    };
    std::vector<Piece> Split(const std::vector<Font*>& fonts, std::string_view utf8);

    FontSettings settings_;
    std::map<std::tuple<std::string, int, int>, Font*> open_;
    std::map<std::tuple<std::string, int, int>, bool> failed_;
    std::unordered_map<std::string, float> widths_;  // measured runs
};

}  // namespace engine
