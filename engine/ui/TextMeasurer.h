#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Which family of faces a text uses; the backend picks the face of the family that suits the
// text's language.
enum class FontFace : uint8_t {
    Regular,
    Bold,
    Icons,  // the icon font: a text of icon code points
};

// A face at a size: what a run of text is measured and drawn with.
struct FontSpec {
    FontFace face = FontFace::Regular;
    std::string language = "en";  // a language code such as "th" or "zh-TW"
    int pixelSize = 16;           // in screen pixels
    bool operator==(const FontSpec&) const = default;
};

// Vertical measures of a face at a size, in screen pixels.
struct FontMetrics {
    float ascent = 0.0f;      // baseline to the top of the line box
    float descent = 0.0f;     // baseline to the bottom of the line box (positive)
    float lineHeight = 0.0f;  // baseline to baseline
};

// Measures text the way the drawing backend will draw it, so that layout (wrapping, preferred
// sizes, caret and link positions) matches the pixels. The SDL backend implements it with the
// real fonts; tests use a simple fixed-advance measurer.
class ITextMeasurer {
  public:
    virtual ~ITextMeasurer() = default;
    // Advance width of a run of UTF-8 text, in screen pixels.
    virtual float MeasureWidth(const FontSpec& font, std::string_view utf8) = 0;
    virtual FontMetrics Metrics(const FontSpec& font) = 0;
};

}  // namespace engine
