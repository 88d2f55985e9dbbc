#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/DrawList.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

// How a text is laid out.
struct TextLayoutSettings {
    FontFace face = FontFace::Regular;
    std::string language = "en";
    float fontSize = 40.0f;    // UI units
    float scale = 1.0f;        // screen pixels per UI unit: text is measured at this size
    float maxWidth = 0.0f;     // UI units; 0 or less: no wrapping
    float lineSpacing = 1.0f;  // multiple of the face's line height
    bool operator==(const TextLayoutSettings&) const = default;
};

// One styled run of a laid-out line.
struct LaidOutRun {
    TextRunData data;    // font and text, as the backend rasterises them
    float x = 0.0f;      // from the line's start, UI units
    float width = 0.0f;  // UI units
    bool underline = false;
    bool hasColor = false;
    Color color;
    int link = -1;  // index into the layout's links, or -1
};

struct LaidOutLine {
    std::vector<LaidOutRun> runs;
    float width = 0.0f;  // without trailing spaces, UI units
    size_t start = 0;    // byte range in the plain text
    size_t end = 0;
};

// Breaks a (rich) text into lines with ICU's line-break rules for the text's language (so
// Thai breaks between words and CJK between characters), measuring with the backend's
// measurer. A word longer than the width breaks between characters.
class TextLayout {
  public:
    void Build(const RichText& text, const TextLayoutSettings& settings, ITextMeasurer* measurer);

    const std::vector<LaidOutLine>& Lines() const { return lines_; }
    const std::vector<std::string>& Links() const { return links_; }
    // Widest line, UI units.
    float Width() const { return width_; }
    // All lines, UI units.
    float Height() const { return lineHeight_ * static_cast<float>(lines_.size()); }
    float LineHeight() const { return lineHeight_; }
    // Top of the line box to the baseline, UI units.
    float BaselineOffset() const { return baselineOffset_; }
    // Baseline to the top of a rasterised run, UI units.
    float Ascent() const { return ascent_; }
    // Byte offsets where lines may break in `text`, for tests and tools.
    static std::vector<size_t> BreakOpportunities(std::string_view utf8,
                                                  const std::string& language);
    // Offsets of the grapheme boundaries of `text` (user-perceived characters).
    static std::vector<size_t> GraphemeBoundaries(std::string_view utf8);

  private:
    std::vector<LaidOutLine> lines_;
    std::vector<std::string> links_;
    float width_ = 0.0f;
    float lineHeight_ = 0.0f;
    float baselineOffset_ = 0.0f;
    float ascent_ = 0.0f;
};

}  // namespace engine
