/*
 * Shows two long documents in one scrolling column and switches between them by tab. Both are
 * built up front as lists of labels, so a tab change only turns labels on and off. Initialize
 * builds them, and Open builds them again if the language has changed. The document source has to
 * be set before Initialize, or the first build finds nothing to show. BuildTexts does not pick the
 * visible document, so SetType must follow it.
 */
#include "platform/ui/PanelTerms.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/widgets/ButtonTerms.h"

namespace kavo {
namespace {

// A tab: its label and, under it, the line that marks the selected one.
ButtonTerms& Tab(PanelKit& k, engine::RectTransform& row, const std::string& term,
                 engine::Button*& button) {
    button = &k.ui().Button(row, {.name = "Tab " + term,
                                  .term = term,
                                  .kind = engine::ButtonKind::Plain,
                                  .size = {-1, k.theme().spacing.touchTarget}});
    auto& rt = engine::RectTransform::Of(button->gameObject());
    auto& line = k.ui().Place("Underline", rt, {0.5f, 0}, {0, 8}, {0, 8});
    line.SetAnchors({0.1f, 0}, {0.9f, 0});
    line.SetSizeDelta({0, 8});
    k.ui().PictureOn(line, nullptr, k.theme().colors.clockRing);
    return button->gameObject().AddComponent<ButtonTerms>(*engine::UIBuilder::ButtonLabel(*button),
                                                          line.gameObject());
}

}  // namespace

PanelTerms& PanelTerms::Build(PanelKit& k) {
    auto [panel, body, header] =
        k.MakePanel<PanelTerms>("PanelTerms", {.titleTerm = "terms_title"});
    View& v = panel._view;
    v.back = &k.BackButton(header);
    auto& tabs = k.ui().Row(body, {.name = "Tabs", .spacing = 0});
    v.buttonTermsTOU = &Tab(k, tabs, "terms_of_use_tab", v.tabTerms);
    v.buttonTermsPP = &Tab(k, tabs, "privacy_policy_tab", v.tabPrivacy);

    // The reader takes the rest of the body; its content is laid out by its own column.
    auto& viewport = k.ui().Node("Viewport", &body);
    auto& room = viewport.gameObject().AddComponent<engine::LayoutElement>();
    // A preferred height of 0 with a flexible share of 1 takes the reader's height from the room
    // left in the body, not from the length of the text.
    room.SetPreferredSize(-1, 0);
    room.SetFlexible(1, 1);
    viewport.gameObject().AddComponent<engine::RectMask>();
    // The labels ignore raycasts, so this background is what a drag on the reader hits.
    k.ui().PictureOn(viewport, nullptr, k.theme().colors.card).SetRaycastTarget(true);
    auto& content = k.ui().Node("Content", &viewport);
    // Anchored and pivoted at the top edge, the content grows downward as labels are added, and
    // its first line stays at the top.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    auto& column = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    const float pad = k.theme().spacing.padding;
    column.SetPadding(pad);
    column.SetSpacing(k.theme().spacing.gap);
    column.SetChildControlSize(true, true);
    column.SetChildForceExpand(true, false);
    // The height follows the sum of the labels; the width stays free because the anchors already
    // tie it to the viewport.
    content.gameObject().AddComponent<engine::ContentSizeFitter>().SetFit(
        engine::ContentSizeFitter::Fit::Unconstrained,
        engine::ContentSizeFitter::Fit::PreferredSize);
    auto& scroll = viewport.gameObject().AddComponent<engine::ScrollRect>();
    scroll.SetContent(&content);
    scroll.SetDirections(false, true);
    v.scrollRect = &scroll;
    v.content = &content;

    // The pattern every document label copies; it is never shown itself.
    v.textTemplate = &k.ui().Value(content, "",
                                   {.style = engine::Theme::TextStyle::Body,
                                    .align = engine::TextAnchor::UpperLeft,
                                    .shrink = false});
    // Being in neither label list, the template survives each rebuild, so NewLabel can go on
    // reading its style.
    v.textTemplate->gameObject().SetActive(false);
    return panel;
}

void PanelTerms::Initialize(PanelManager* panelManager, const UISettings* settings,
                            PopUpManager* popUpManager) {
    // The tabs get their settings before SetType selects one of them for the first time.
    Panel::Initialize(panelManager, settings, popUpManager);
    if (settings != nullptr) {
        if (_view.buttonTermsTOU != nullptr)
            _view.buttonTermsTOU->Initialize(*settings);
        if (_view.buttonTermsPP != nullptr)
            _view.buttonTermsPP->Initialize(*settings);
    }
    BuildTexts();
    SetType(TermTypes::TermsOfUse);
}

void PanelTerms::Open(TransitionTypes type) {
    Panel::Open(type);
    // The player may have changed the language since the texts were built.
    if (_language && _language() != _builtLanguage) {
        BuildTexts();
        SetType(_current);
    }
}

// Resets the reader once closing has finished, so the tab does not jump back while the panel is
// still closing.
void PanelTerms::CloseComplete() {
    Panel::CloseComplete();
    SetType(TermTypes::TermsOfUse);
}

void PanelTerms::SetType(TermTypes termType) {
    _current = termType;
    const bool terms = termType == TermTypes::TermsOfUse;
    if (_view.buttonTermsTOU != nullptr && _view.buttonTermsPP != nullptr) {
        if (terms) {
            _view.buttonTermsPP->Deselect();
            _view.buttonTermsTOU->Select();
        } else {
            _view.buttonTermsTOU->Deselect();
            _view.buttonTermsPP->Select();
        }
    }
    for (engine::Text* t : _textsTerms)
        t->gameObject().SetActive(terms);
    for (engine::Text* t : _textsPrivacy)
        t->gameObject().SetActive(!terms);
    if (_view.scrollRect != nullptr) {
        // Stops a running scroll first, as its leftover speed could carry the new document away
        // from the top. Position 1 is the top.
        _view.scrollRect->StopMovement();
        _view.scrollRect->SetVerticalNormalizedPosition(1);
    }
}

// With interval 3, "ab\ncd\nef" gives two chunks: "ab" counts 2 and stays open, "cd" makes 4 and
// closes "ab\ncd\n", and the last line closes "ef\n". A line is not split, so one long line can
// take a chunk far past the interval.
std::vector<std::string> PanelTerms::SplitIntoChunks(std::string_view text, size_t interval) {
    std::vector<std::string> chunks;
    std::string chunk;
    size_t count = 0;
    size_t from = 0;
    while (true) {
        const size_t end = text.find('\n', from);
        const bool last = end == std::string_view::npos;
        const std::string_view line = text.substr(from, last ? std::string_view::npos : end - from);
        chunk.append(line);
        chunk.push_back('\n');
        count += line.size();
        if (count > interval || last) {
            chunks.push_back(std::move(chunk));
            // A moved-from string has unspecified contents, so it is cleared before the next chunk
            // starts.
            chunk.clear();
            count = 0;
        }
        if (last)
            break;
        // When the text ends in a line end, this equals its size; substr accepts that and gives
        // one last empty line.
        from = end + 1;
    }
    return chunks;
}

// Destroys the old labels and empties both lists before building, since SetType walks the lists
// and would otherwise touch destroyed labels. Without a language source the documents are
// requested in "en".
void PanelTerms::BuildTexts() {
    for (engine::Text* t : _textsTerms)
        t->gameObject().scene().Destroy(t->gameObject());
    for (engine::Text* t : _textsPrivacy)
        t->gameObject().scene().Destroy(t->gameObject());
    _textsTerms.clear();
    _textsPrivacy.clear();
    _builtLanguage = _language ? _language() : std::string("en");
    BuildDocument(TermTypes::TermsOfUse, _textsTerms);
    BuildDocument(TermTypes::PrivacyPolicy, _textsPrivacy);
}

void PanelTerms::BuildDocument(TermTypes type, std::vector<engine::Text*>& labels) {
    if (!_documents || _view.content == nullptr || _view.textTemplate == nullptr)
        return;
    const Document doc = _documents(type, _builtLanguage);
    if (!doc.title.empty())
        labels.push_back(&NewLabel(doc.title, true));
    // SplitIntoChunks returns one "\n" chunk even for an empty text, so without this return an
    // unreadable document would get a blank label.
    if (doc.text.empty())
        return;
    for (std::string& chunk : SplitIntoChunks(doc.text, CHARACTER_INTERVAL))
        labels.push_back(&NewLabel(chunk, false));
}

// Copies the template's look by hand; a heading differs by its bold face and a size 1.25 times
// larger, so 32 becomes 40. The new label is not in a list yet: the caller must add it, or SetType
// and the next rebuild will miss it.
engine::Text& PanelTerms::NewLabel(const std::string& text, bool heading) {
    const engine::Text& pattern = *_view.textTemplate;
    auto& rt = engine::RectTransform::Create(
        gameObject().scene(), heading ? "DocumentTitle" : "DocumentText", _view.content);
    auto& label = rt.gameObject().AddComponent<engine::Text>();
    label.SetFace(heading ? engine::FontFace::Bold : pattern.face());
    label.SetFontSize(heading ? pattern.fontSize() * 1.25f : pattern.fontSize());
    label.SetColor(pattern.color());
    label.SetAlignment(pattern.alignment());
    label.SetWrap(true);
    label.SetRaycastTarget(false);
    label.SetText(text);
    return label;
}

}  // namespace kavo
