#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/sdl/FontSettings.h"
#include "engine/sdl/MappedFile.h"
#include "engine/sdl/SdlHandles.h"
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
// A face opens when first needed and stays open, one handle for every size (SDL_ttf resizes a
// face in place): a fallback face opens only when a character of a text needs it, so Latin
// text never pays for the large CJK collection. Needs TTF_Init (SdlSystem) for its whole life.
class FontLibrary final : public ITextMeasurer {
  public:
    explicit FontLibrary(FontSettings settings);
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    float MeasureWidth(const FontSpec& font, std::string_view utf8) override;
    FontMetrics Metrics(const FontSpec& font) override;

    // Draws a run in white on transparent (ARGB8888), the size MeasureWidth and Metrics
    // promise. Null for empty text or when no face could be opened.
    SurfaceHandle Render(const FontSpec& font, std::string_view utf8);

    // Code points of `utf8` that the face chosen for the language (the first of the list)
    // lacks, ignoring white space.
    std::vector<uint32_t> MissingInPrimaryFace(const FontSpec& font, std::string_view utf8);
    // Code points that no face of the list has.
    std::vector<uint32_t> MissingInAllFaces(const FontSpec& font, std::string_view utf8);
    // The file and collection index of the face chosen for a spec, for tools and tests.
    std::pair<std::string, int> PrimaryFace(const FontSpec& font) const;
    // Whether the primary face opened (false: the font file is missing).
    bool Available(const FontSpec& font);
    // Face files opened so far, for tests and benchmarks.
    size_t OpenFaces() const { return open_.size(); }

  private:
    struct FaceFile {
        std::string path;
        int index = 0;
    };
    using Font = _TTF_Font;
    using FaceKey = std::pair<std::string, int>;  // file and collection index
    std::vector<FaceFile> Chain(const FontSpec& font) const;
    // The face set to `pixelSize`, opened on first use; null when it cannot be opened. The
    // pointer stays valid for the library's life, but the size only until the next call.
    Font* Face(const FaceFile& face, int pixelSize);
    // Opens a face from its file, mapped once (see files_); null when it cannot be opened.
    Font* OpenFace(const FaceFile& face, int pixelSize);
    // The faces of a spec's list, opened only as far as asked.
    class Faces {
      public:
        Faces(FontLibrary& library, const FontSpec& font);
        // The first face of the list that opens (null: none does).
        Font* Primary();
        // The first face of the list that has `cp`, else the primary.
        Font* For(uint32_t cp);
        // Every face of the list that opens.
        std::vector<Font*> All();

      private:
        FontLibrary& library_;
        std::vector<FaceFile> chain_;
        int size_;
        std::vector<Font*> opened_;  // parallel to chain_, null where not opened (yet)
        std::vector<bool> tried_;
        Font* At(size_t i);
    };
    // Splits text into pieces drawn with one face each.
    struct Piece {
        size_t start, end;
        Font* font;
    };
    std::vector<Piece> Split(Faces& faces, std::string_view utf8);
    static std::string Key(const FontSpec& font, std::string_view utf8);

    // The face files, mapped when a face of theirs first opens. Declared before open_, so
    // that they outlive the faces that read from them.
    std::map<std::string, std::unique_ptr<MappedFile>> files_;
    FontSettings settings_;
    std::map<FaceKey, FontHandle> open_;
    std::map<Font*, int> sizes_;  // the size each open face is set to
    std::set<FaceKey> failed_;
    std::unordered_map<std::string, float> widths_;  // measured runs
    std::unordered_map<std::string, FontMetrics> metrics_;
};

}  // namespace engine
