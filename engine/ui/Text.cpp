/*
 * Turns a string or a localisation term into laid-out runs and draws them. Content() resolves,
 * substitutes and parses the string, EnsureLayout() breaks it into lines for the rectangle and
 * scale, and drawing, link hits and caret positions read the resulting layout_. Both stages
 * remember the inputs they were made from and return early while these match. Content() must run
 * before the layout check, which compares the term version it records.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {

void ReplaceAll(std::string& s, std::string_view token, std::string_view value) {
    if (token.empty())
        return;
    size_t at = 0;
    while ((at = s.find(token, at)) != std::string::npos) {
        s.replace(at, token.size(), value);
        // The search resumes after the inserted value, so a value that contains its own token
        // cannot make the loop run forever.
        at += value.size();
    }
}

}  // namespace

void Text::SetText(std::string utf8) {
    // With a term bound, even an equal string must go through, because the term has to be unbound.
    if (term_.empty() && utf8 == text_)
        return;
    text_ = std::move(utf8);
    term_.clear();
    ++revision_;
}

void Text::SetTerm(std::string term) {
    if (term == term_)
        return;
    // text_ stays as it is, since DisplayedText() falls back on it when there is no term source.
    term_ = std::move(term);
    ++revision_;
}

void Text::SetArguments(std::vector<std::string> args) {
    if (args == args_)
        return;
    args_ = std::move(args);
    ++revision_;
}

void Text::SetReplacement(std::string token, std::string value) {
    for (auto it = replacements_.begin(); it != replacements_.end(); ++it) {
        if (it->first == token) {
            if (value.empty()) {
                replacements_.erase(it);
            } else if (it->second == value) {
                return;
            } else {
                it->second = std::move(value);
            }
            ++revision_;
            return;
        }
    }
    if (value.empty())
        return;
    replacements_.emplace_back(std::move(token), std::move(value));
    ++revision_;
}

std::string Text::DisplayedText() const {
    const Canvas* c = canvas();
    const UIRoot* root = c != nullptr ? &c->Root() : nullptr;
    std::string s;
    if (term_.empty()) {
        s = text_;
    } else if (root != nullptr && root->TermSource() != nullptr) {
        s = root->TermSource()->TermText(term_);
    } else {
        // Without term tables, a text set before the term stands in for it.
        s = text_.empty() ? term_ : text_;
    }
    for (size_t i = 0; i < args_.size(); ++i)
        ReplaceAll(s, "{" + std::to_string(i) + "}", args_[i]);
    for (const auto& [token, value] : replacements_)
        ReplaceAll(s, token, value);
    return s;
}

const RichText& Text::Content(UIRoot* root) const {
    const uint64_t termVersion = root != nullptr ? root->TermVersion() : 0;
    // revision_ starts at 1 and contentRevision_ at 0, so the first call builds the content.
    if (contentRevision_ != revision_ || contentTermVersion_ != termVersion ||
        contentRoot_ != root) {
        std::string shown = DisplayedText();
        content_ = rich_ ? RichText::Parse(shown) : RichText::Plain(shown);
        contentRevision_ = revision_;
        contentTermVersion_ = termVersion;
        contentRoot_ = root;
    }
    return content_;
}

TextLayoutSettings Text::SettingsFor(UIRoot* root, float scale, float size, float maxWidth) const {
    TextLayoutSettings s;
    s.face = face_;
    // The override steers font choice and line breaking only; DisplayedText() looks up the term
    // without it.
    if (!languageOverride_.empty()) {
        s.language = languageOverride_;
    } else {
        s.language = root != nullptr ? root->LanguageCode() : "en";
    }
    s.fontSize = size;
    s.scale = scale;
    s.maxWidth = maxWidth;
    s.lineSpacing = lineSpacing_;
    return s;
}

void Text::EnsureLayout(UIRoot* root, float scale) {
    const Vector2 rectSize = rectTransform().rect().size();
    const RichText& content = Content(root);
    const uint64_t measurer = root != nullptr ? root->MeasurerVersion() : 0;
    // Zero would mean no wrapping to TextLayout::Build(), so a wrapped text in an empty rectangle
    // gets a width of 1.
    const float maxWidth = wrap_ ? std::max(rectSize.x, 1.0f) : 0.0f;
    TextLayoutSettings wanted = SettingsFor(root, scale, fontSize_, maxWidth);
    // Without wrapping or shrinking, the rectangle only affects alignment, which LineOrigin()
    // works out afresh, so a resize needs no new layout.
    const bool rectMatters = wrap_ || autoShrinkMin_ > 0.0f;
    if (layoutRevision_ == revision_ && layoutMeasurer_ == measurer && layoutSettings_ == wanted &&
        (!rectMatters || layoutRectSize_ == rectSize) &&
        layoutTermVersion_ == contentTermVersion_ && layoutRoot_ == root) {
        return;
    }
    ITextMeasurer* m = root != nullptr ? root->TextMeasurer() : nullptr;
    float size = fontSize_;
    layout_.Build(content, wanted, m);
    if (autoShrinkMin_ > 0.0f) {
        // Step down until it fits, never below the minimum.
        while (size > autoShrinkMin_ &&
               (layout_.Height() > rectSize.y + 0.5f || layout_.Width() > rectSize.x + 0.5f)) {
            // From 40 with a minimum of 34: floor(36.8) gives 36, then floor(33.12) gives 33,
            // which is raised to 34 and ends the loop.
            size = std::max(autoShrinkMin_, std::floor(size * 0.92f));
            layout_.Build(content, SettingsFor(root, scale, size, maxWidth), m);
        }
    }
    laidOutSize_ = size;
    // These hold the unshrunk size, as the check above compares at fontSize_; the shrunk size
    // would force a rebuild on every call.
    layoutSettings_ = wanted;
    layoutRevision_ = revision_;
    layoutMeasurer_ = measurer;
    layoutTermVersion_ = contentTermVersion_;
    layoutRoot_ = root;
    layoutRectSize_ = rectSize;
}

void Text::UpdateLayout() {
    Canvas* c = canvas();
    if (c == nullptr)
        return;
    EnsureLayout(&c->Root(), c->scaleFactor());
}

void Text::CalculateLayoutInputHorizontal(const LayoutContext& ctx) {
    const RichText& content = Content(ctx.root);
    const TextLayoutSettings settings = SettingsFor(ctx.root, ctx.scale, fontSize_, 0.0f);
    const uint64_t termVersion = ctx.root != nullptr ? ctx.root->TermVersion() : 0;
    const uint64_t measurer = ctx.root != nullptr ? ctx.root->MeasurerVersion() : 0;
    if (preferredRevision_ == revision_ && preferredTermVersion_ == termVersion &&
        preferredMeasurer_ == measurer && preferredSettings_ == settings) {
        return;
    }
    TextLayout unwrapped;
    // A local layout is used so that measuring without wrapping leaves the line breaks in layout_
    // untouched.
    unwrapped.Build(content, settings, ctx.root != nullptr ? ctx.root->TextMeasurer() : nullptr);
    // Rounded up, so that a rectangle given exactly this width is not a fraction too narrow and
    // wraps the last word.
    preferredWidth_ = std::ceil(unwrapped.Width());
    preferredSettings_ = settings;
    preferredRevision_ = revision_;
    preferredTermVersion_ = termVersion;
    preferredMeasurer_ = measurer;
    preferredRoot_ = ctx.root;
}

void Text::CalculateLayoutInputVertical(const LayoutContext& ctx) {
    EnsureLayout(ctx.root, ctx.scale);
    preferredHeight_ = std::ceil(layout_.Height());
}

Vector2 Text::LineOrigin(int lineIndex) const {
    const Rect r = rectTransform().rect();
    const Vector2 f = AnchorFractions(alignment_);
    const auto& lines = layout_.Lines();
    float lineWidth = (lineIndex >= 0 && lineIndex < static_cast<int>(lines.size()))
                          ? lines[lineIndex].width
                          : 0.0f;
    float x = r.xMin() + (r.width - lineWidth) * f.x;
    float y = r.yMax() - (r.height - layout_.Height()) * f.y -
              layout_.LineHeight() * static_cast<float>(lineIndex);
    return {x, y};
}

float Text::LocalXOfOffset(size_t offset, int* lineIndex) const {
    const auto& lines = layout_.Lines();
    int li = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (offset >= lines[i].start)
            li = static_cast<int>(i);
    }
    if (lineIndex != nullptr)
        *lineIndex = li;
    if (lines.empty())
        return LineOrigin(0).x;
    const LaidOutLine& line = lines[li];
    const Canvas* c = canvas();
    ITextMeasurer* m = c != nullptr ? c->Root().TextMeasurer() : nullptr;
    const float scale = layoutSettings_.scale > 0 ? layoutSettings_.scale : 1.0f;
    float x = LineOrigin(li).x;
    size_t pos = line.start;
    for (const LaidOutRun& run : line.runs) {
        size_t runEnd = pos + run.data.text.size();
        // White space trimmed from the line's end is in no run, so an offset there stays at the
        // last run's right edge.
        if (offset >= runEnd) {
            x += run.width;
        } else {
            // The part before the offset is measured as one string, then scaled from pixels to UI
            // units.
            if (offset > pos && m != nullptr) {
                x += m->MeasureWidth(run.data.font,
                                     std::string_view(run.data.text).substr(0, offset - pos)) /
                     scale;
            }
            break;
        }
        pos = runEnd;
    }
    return x;
}

std::string Text::FindLinkAt(Vector2 screen) const {
    Vector2 local;
    if (!rectTransform().ScreenPointToLocal(screen, local))
        return {};
    const auto& lines = layout_.Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        Vector2 o = LineOrigin(static_cast<int>(i));
        // A line box hangs down from its origin, one line height deep.
        if (local.y > o.y || local.y < o.y - layout_.LineHeight())
            continue;
        for (const LaidOutRun& run : lines[i].runs) {
            if (run.link < 0)
                continue;
            if (local.x >= o.x + run.x && local.x <= o.x + run.x + run.width)
                return layout_.Links()[run.link];
        }
    }
    return {};
}

void Text::Populate(const DrawContext& ctx, DrawList& list) {
    EnsureLayout(ctx.root, ctx.scale);
    const Color base = FinalColor(ctx);
    if (base.a <= 0.0f)
        return;
    const float inv = 1.0f / (ctx.scale > 0 ? ctx.scale : 1.0f);
    const Vector2 axisX = ctx.world.MultiplyVector({inv, 0, 0}).xy();
    // One pixel down the screen, in world space: inv is a pixel in local units (0.5 at scale 2),
    // negated because local y grows upwards.
    const Vector2 axisY = ctx.world.MultiplyVector({0, -inv, 0}).xy();
    const auto& lines = layout_.Lines();
    // At least one pixel thick: size 40 gives 2.4, but size 10 at scale 1 gives 0.6, which is
    // raised to 1.
    const float thickness = std::max(laidOutSize_ * 0.06f, inv);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Vector2 o = LineOrigin(static_cast<int>(i));
        const float baseline = o.y - layout_.BaselineOffset();
        for (const LaidOutRun& run : lines[i].runs) {
            Color c = base;
            // A run's own colour replaces the base colour but still takes the state tint and fades
            // with the base alpha.
            if (run.hasColor)
                c = {run.color.r * stateTint().r, run.color.g * stateTint().g,
                     run.color.b * stateTint().b, run.color.a * base.a};
            if (!run.data.text.empty()) {
                Vector2 top{o.x + run.x, baseline + layout_.Ascent()};
                // The run lives in layout_, so the address passed here outlasts this call, but not
                // the next rebuild of the layout.
                list.AddText(&run.data, ctx.world.MultiplyPoint2(top), axisX, axisY, c, Blend(),
                             ctx.clip);
            }
            if (run.underline && run.width > 0.0f) {
                // At size 40 the line's top edge is 4.8 below the baseline and its bottom edge 7.2
                // below.
                const float y0 = baseline - laidOutSize_ * 0.12f;
                const float x0 = o.x + run.x, x1 = x0 + run.width;
                Vector2 corners[4] = {ctx.world.MultiplyPoint2({x0, y0 - thickness}),
                                      ctx.world.MultiplyPoint2({x0, y0}),
                                      ctx.world.MultiplyPoint2({x1, y0}),
                                      ctx.world.MultiplyPoint2({x1, y0 - thickness})};
                Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
                list.AddQuad(nullptr, Blend(), corners, uvs, c, ctx.clip);
            }
        }
    }
}

}  // namespace engine
