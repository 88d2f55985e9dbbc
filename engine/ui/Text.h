#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A text label: raw text, or a localisation term whose translation comes from the UI root's
// term source (re-shown when the language changes). Placeholders "{0}", "{1}", ... and named
// tokens (such as "<time>") are replaced in the displayed text. With rich text on, the small
// markup of RichText applies; link regions can be hit-tested with FindLinkAt. The face is
// chosen by the language; long lines wrap at the language's line-break opportunities.
class Text final : public Graphic, public ILayoutElement {
  public:
    // Shows `utf8` as it is (after replacements); unbinds any term.
    void SetText(std::string utf8);
    const std::string& text() const { return text_; }
    // Shows the translation of `term`; an empty term unbinds it. Where no term tables are
    // loaded, the text set before (if any) is shown in its place.
    void SetTerm(std::string term);
    const std::string& term() const { return term_; }
    // Values for "{0}", "{1}", ...
    void SetArguments(std::vector<std::string> args);
    // Replaces every `token` (such as "<time>") with `value`; an empty value removes the rule.
    void SetReplacement(std::string token, std::string value);

    // The text as shown (term resolved, placeholders replaced, markup still in).
    std::string DisplayedText() const;

    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size > 1.0f ? size : 1.0f; }
    FontFace face() const { return face_; }
    void SetFace(FontFace face) { face_ = face; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    void SetLineSpacing(float s) { lineSpacing_ = s > 0.1f ? s : 0.1f; }
    bool richText() const { return rich_; }
    void SetRichText(bool on) { rich_ = on; }
    // Shows this text in a language of its own (its face and line breaking), whatever the
    // UI's language: for a language list that names each language in its own script.
    // Empty: the UI's language.
    void SetLanguageOverride(std::string language) { languageOverride_ = std::move(language); }
    // Shrinks the font, down to `minSize`, until the text fits its rectangle (0: off).
    void SetAutoShrink(float minSize) { autoShrinkMin_ = minSize; }

    // The link id under a screen point, or "" (from the last layout).
    std::string FindLinkAt(Vector2 screen) const;
    // The last layout, for tests and for widgets that place things by the text.
    const TextLayout& Layout() const { return layout_; }
    // Lays out now for the canvas this text is on (normally done while drawing). The result
    // is cached until something that affects it changes.
    void UpdateLayout();
    // The size the last layout used.
    float LaidOutFontSize() const { return laidOutSize_; }

    // Screen position of a byte offset of the plain displayed text on its line (the caret).
    // Returns local-space x and the line index.
    float LocalXOfOffset(size_t offset, int* lineIndex) const;
    // The local top-left of a line box (after alignment), for the current rectangle.
    Vector2 LineOrigin(int lineIndex) const;

    // ILayoutElement: preferred width is the unwrapped width; preferred height the height at
    // the current width.
    void CalculateLayoutInputHorizontal(const LayoutContext& ctx) override;
    void CalculateLayoutInputVertical(const LayoutContext& ctx) override;
    float preferredWidth() const override { return preferredWidth_; }
    float preferredHeight() const override { return preferredHeight_; }

    void Populate(const DrawContext& ctx, DrawList& list) override;

  private:
    // Lays out for `root` at `scale` into the element's current width; true when it changed.
    void EnsureLayout(UIRoot* root, float scale);
    TextLayoutSettings SettingsFor(UIRoot* root, float scale, float size, float maxWidth) const;
    const RichText& Content(UIRoot* root) const;

    std::string text_;
    std::string term_;
    std::vector<std::string> args_;
    std::vector<std::pair<std::string, std::string>> replacements_;
    float fontSize_ = 40.0f;
    FontFace face_ = FontFace::Regular;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    bool rich_ = false;
    float autoShrinkMin_ = 0.0f;
    std::string languageOverride_;
    uint64_t revision_ = 1;  // bumps on every change of content

    // Caches.
    mutable RichText content_;
    mutable uint64_t contentRevision_ = 0;
    mutable uint64_t contentTermVersion_ = 0;
    mutable const UIRoot* contentRoot_ = nullptr;
    TextLayout layout_;
    TextLayoutSettings layoutSettings_;
    uint64_t layoutRevision_ = 0;
    uint64_t layoutMeasurer_ = 0;
    uint64_t layoutTermVersion_ = 0;
    const UIRoot* layoutRoot_ = nullptr;
    Vector2 layoutRectSize_;
    float laidOutSize_ = 0.0f;
    float preferredWidth_ = 0.0f;
    TextLayoutSettings preferredSettings_;
    uint64_t preferredRevision_ = 0;
    uint64_t preferredTermVersion_ = 0;
    uint64_t preferredMeasurer_ = 0;
    const UIRoot* preferredRoot_ = nullptr;
    float preferredHeight_ = 0.0f;
};

}  // namespace engine
