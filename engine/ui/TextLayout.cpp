#include "engine/ui/TextLayout.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace engine {

namespace {

// Break iterators are costly to make; keep one per language (the UI runs on one thread,
// but tests may lay out on several).
icu::BreakIterator* Iterator(const std::string& language, bool lines) {
    thread_local std::map<std::string, std::unique_ptr<icu::BreakIterator>> cache;
    const std::string key = (lines ? "l:" : "c:") + language;
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(language.c_str(), status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        locale = icu::Locale::getRoot();
    }
    std::unique_ptr<icu::BreakIterator> bi(
        lines ? icu::BreakIterator::createLineInstance(locale, status)
              : icu::BreakIterator::createCharacterInstance(locale, status));
    if (U_FAILURE(status))
        bi.reset();
    return cache.emplace(key, std::move(bi)).first->second.get();
}

// Whether the text ends with a mandatory line-break character: LF, CR, VT, FF, NEL (U+0085),
// LS (U+2028) or PS (U+2029).
bool EndsWithLineBreak(std::string_view s) {
    if (s.empty())
        return false;
    const char last = s.back();
    if (last == '\n' || last == '\r' || last == '\v' || last == '\f')
        return true;
    return s.ends_with("\xC2\x85") || s.ends_with("\xE2\x80\xA8") || s.ends_with("\xE2\x80\xA9");
}

// Boundaries (byte offsets, including 0 and the end) and, for line breaks, whether each
// boundary is a mandatory break.
void Boundaries(std::string_view utf8, const std::string& language, bool lines,
                std::vector<size_t>& out, std::vector<bool>* hard) {
    out.clear();
    if (hard != nullptr)
        hard->clear();
    icu::BreakIterator* bi = Iterator(language, lines);
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    if (bi == nullptr || U_FAILURE(status)) {
        if (ut != nullptr)
            utext_close(ut);
        out = {0, utf8.size()};
        if (hard != nullptr)
            *hard = {false, false};
        return;
    }
    bi->setText(ut, status);
    for (int32_t p = bi->first(); p != icu::BreakIterator::DONE; p = bi->next()) {
        out.push_back(static_cast<size_t>(p));
        // The dictionary's breaks inside a Thai run report the status of the rule that ends
        // the run, which is the hard break of a paragraph that ends in a line break; only a
        // boundary that follows a line-break character is the paragraph's end.
        if (hard != nullptr)
            hard->push_back(lines && p != 0 && bi->getRuleStatus() >= UBRK_LINE_HARD &&
                            EndsWithLineBreak(utf8.substr(0, static_cast<size_t>(p))));
    }
    // The iterator keeps a pointer to the UText; detach it before closing.
    bi->setText(icu::UnicodeString());
    utext_close(ut);
    if (out.empty() || out.back() != utf8.size()) {
        out.push_back(utf8.size());
        if (hard != nullptr)
            hard->push_back(false);
    }
}

bool IsSpaceByte(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// End of [start, end) without trailing white space and line breaks (ASCII and U+3000 and
// U+00A0 are enough for the texts we show).
size_t TrimEnd(std::string_view s, size_t start, size_t end) {
    while (end > start) {
        if (IsSpaceByte(s[end - 1])) {
            --end;
        } else if (end - start >= 3 && s.substr(end - 3, 3) == "\xE3\x80\x80") {
            end -= 3;
        } else if (end - start >= 2 && s.substr(end - 2, 2) == "\xC2\xA0") {
            end -= 2;
        } else {
            break;
        }
    }
    return end;
}

}  // namespace

std::vector<size_t> TextLayout::BreakOpportunities(std::string_view utf8,
                                                   const std::string& language) {
    std::vector<size_t> out;
    Boundaries(utf8, language, true, out, nullptr);
    return out;
}

std::vector<size_t> TextLayout::GraphemeBoundaries(std::string_view utf8) {
    std::vector<size_t> out;
    Boundaries(utf8, "en", false, out, nullptr);
    return out;
}

void TextLayout::Build(const RichText& text, const TextLayoutSettings& s, ITextMeasurer* measurer) {
    lines_.clear();
    links_ = text.links;
    width_ = 0.0f;
    const float scale = s.scale > 0.0f ? s.scale : 1.0f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(s.fontSize * scale)));
    FontSpec regular{s.face, s.language, pixelSize};
    FontSpec bold{s.face == FontFace::Regular ? FontFace::Bold : s.face, s.language, pixelSize};
    FontMetrics m = measurer != nullptr ? measurer->Metrics(regular) : FontMetrics{};
    lineHeight_ = m.lineHeight * s.lineSpacing / scale;
    ascent_ = m.ascent / scale;
    // Centre the face's own box in the (possibly wider) line box.
    baselineOffset_ = (lineHeight_ - (m.ascent + m.descent) / scale) * 0.5f + ascent_;

    const std::string_view plain = text.plain;
    auto fontOf = [&](const TextSpan& span) -> const FontSpec& {
        return span.bold ? bold : regular;
    };
    // Width of [a, b) across the spans it touches, in UI units.
    auto measure = [&](size_t a, size_t b) {
        float w = 0.0f;
        if (measurer == nullptr)
            return w;
        for (const TextSpan& span : text.spans) {
            size_t x0 = std::max(a, span.start), x1 = std::min(b, span.end);
            if (x0 < x1)
                w += measurer->MeasureWidth(fontOf(span), plain.substr(x0, x1 - x0));
        }
        return w / scale;
    };

    // Greedy filling between break opportunities.
    std::vector<size_t> breaks;
    std::vector<bool> hard;
    Boundaries(plain, s.language, true, breaks, &hard);
    const bool wrap = s.maxWidth > 0.0f;
    std::vector<std::pair<size_t, size_t>> ranges;  // line byte ranges
    size_t lineStart = 0;
    float lineWidth = 0.0f;
    for (size_t i = 1; i < breaks.size(); ++i) {
        size_t segStart = breaks[i - 1], segEnd = breaks[i];
        size_t segTrim = TrimEnd(plain, segStart, segEnd);
        float segVisible = measure(segStart, segTrim);
        // The line as it will be drawn, measured whole: shaping and kerning across the
        // segments make the sum of their widths differ from the drawn width.
        if (wrap && lineStart < segStart && measure(lineStart, segTrim) > s.maxWidth) {
            ranges.emplace_back(lineStart, segStart);
            lineStart = segStart;
            lineWidth = 0.0f;
        }
        if (wrap && lineStart == segStart && segVisible > s.maxWidth) {
            // A word wider than the line: break it between characters.
            std::vector<size_t> chars;
            Boundaries(plain.substr(segStart, segEnd - segStart), "en", false, chars, nullptr);
            size_t pieceStart = segStart;
            for (size_t c = 1; c < chars.size(); ++c) {
                size_t at = segStart + chars[c];
                if (at > segTrim)
                    break;
                if (pieceStart < segStart + chars[c - 1] && measure(pieceStart, at) > s.maxWidth) {
                    size_t cut = segStart + chars[c - 1];
                    ranges.emplace_back(pieceStart, cut);
                    pieceStart = cut;
                }
            }
            lineStart = pieceStart;
            lineWidth = measure(pieceStart, segEnd);
        } else {
            lineWidth += measure(segStart, segEnd);
        }
        if (hard[i]) {
            ranges.emplace_back(lineStart, segEnd);
            lineStart = segEnd;
            lineWidth = 0.0f;
        }
    }
    if (lineStart < plain.size() || ranges.empty() || (!plain.empty() && plain.back() == '\n')) {
        ranges.emplace_back(lineStart, plain.size());
    }

    // Runs of each line: pieces of spans, measured exactly as they will be drawn.
    for (auto [a, b] : ranges) {
        LaidOutLine line;
        line.start = a;
        line.end = TrimEnd(plain, a, b);
        float x = 0.0f;
        for (const TextSpan& span : text.spans) {
            size_t x0 = std::max(line.start, span.start), x1 = std::min(line.end, span.end);
            if (x0 >= x1)
                continue;
            LaidOutRun run;
            run.data.font = fontOf(span);
            run.data.text = std::string(plain.substr(x0, x1 - x0));
            run.x = x;
            run.width = measurer != nullptr
                            ? measurer->MeasureWidth(run.data.font, run.data.text) / scale
                            : 0.0f;
            run.underline = span.underline;
            run.hasColor = span.hasColor;
            run.color = span.color;
            run.link = span.link;
            x += run.width;
            line.runs.push_back(std::move(run));
        }
        line.width = x;
        width_ = std::max(width_, x);
        lines_.push_back(std::move(line));
    }
}

}  // namespace engine
