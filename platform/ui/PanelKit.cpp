/*
 * Builds the common skeletons of panels and pop-ups, and the small parts that fill them, on the UI
 * builder. MakePanel and MakePopUp first get a frame from PanelFrame or PopUpFrame, then add their
 * component to the frame's root and hand the body or card back to the caller. The caller adds
 * parts to that column in the order they should appear. Each frame's root goes under the shared
 * root and stretches over it.
 */
#include "platform/ui/PanelKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "platform/ui/widgets/CutoutResize.h"

namespace kavo {

namespace {
// The back icon of the Material icon font.
constexpr const char* kIconBack = "\xee\x97\x84";  // U+E5C4 arrow_back
// Serves as both the header band's height and the body's top inset, so the two meet without
// overlapping.
constexpr float kHeaderHeight = 200;
}  // namespace

PanelKit::Frame PanelKit::PanelFrame(const std::string& name, const PanelSpec& spec) {
    const engine::Theme& t = theme();
    auto& rt = _ui.Node(name, &_root);
    rt.Stretch();
    rt.gameObject().AddComponent<engine::CanvasGroup>();
    // A panel without a header lets its body start at the safe area's top edge; otherwise the body
    // starts 200 below it.
    const float top = spec.header ? kHeaderHeight : 0;
    auto& safe = _ui.Fill("SafeArea", rt);
    if (_cutout != nullptr)
        safe.gameObject().AddComponent<CutoutResize>(*_cutout, false);
    // A band along the top edge, the theme's margin in from the sides.
    auto& header = _ui.Node("Header", &safe);
    // The header node exists even when the spec asks for none, because Frame holds a reference to
    // it; it then gets no title and the body takes over its room.
    header.SetAnchors({0, 1}, {1, 1});
    header.SetPivot({0.5f, 1});
    header.SetAnchoredPosition({0, 0});
    // The anchors span the parent's width, so the width here is a difference from it: a margin of
    // 40 gives -80, which leaves 40 free on each side.
    header.SetSizeDelta({-2 * t.spacing.margin, kHeaderHeight});
    if (spec.header && !spec.titleTerm.empty()) {
        // The inset of 150 on both sides keeps the title clear of the 140 wide back button and
        // centred in the band.
        auto& titleRt = _ui.Fill("Title", header, 150, 0, 150, 0);
        auto& title = titleRt.gameObject().AddComponent<engine::Text>();
        title.SetTerm(spec.titleTerm);
        title.SetFontSize(t.type.title);
        title.SetFace(engine::FontFace::Bold);
        title.SetColor(t.colors.text);
        // The floor is a share of the title size: a size of 60 with a floor of 0.7 would shrink no
        // further than 42.
        title.SetAutoShrink(t.type.title * t.type.shrinkFloor);
        title.SetRaycastTarget(false);
    }
    auto& bodyHolder =
        _ui.Fill("BodyArea", safe, t.spacing.margin, t.spacing.margin, t.spacing.margin, top);
    auto& body = _ui.Column(bodyHolder, {.name = "Body"});
    return {rt, body, header};
}

engine::Button& PanelKit::BackButton(engine::RectTransform& header) {
    // The offset of 70 is half the holder's width, so around a centred pivot the button spans 0 to
    // 140 from the header's left edge.
    auto& holder = _ui.Place("BackHolder", header, {0, 0.5f}, {140, 140}, {70, 0});
    return _ui.Button(holder, {.name = "ButtonBack",
                               .icon = kIconBack,
                               .kind = engine::ButtonKind::Plain,
                               .size = {140, 140}});
}

engine::Button& PanelKit::MainAction(engine::RectTransform& body, const std::string& term) {
    return _ui.Button(body, {.term = term, .kind = engine::ButtonKind::Main});
}

engine::Text& PanelKit::Heading(engine::RectTransform& parent, const std::string& term) {
    return _ui.Label(parent, term, {.style = engine::Theme::TextStyle::Heading, .shrink = false});
}

engine::Text& PanelKit::Body(engine::RectTransform& parent, const std::string& term) {
    // Paragraphs wrap at the body size; only single-line labels shrink.
    return _ui.Label(parent, term, {.style = engine::Theme::TextStyle::Body, .shrink = false});
}

engine::Text& PanelKit::Caption(engine::RectTransform& parent, const std::string& term) {
    // Shrinking is left at the builder's default here, while Heading and Body turn it off.
    return _ui.Label(parent, term, {.style = engine::Theme::TextStyle::Caption});
}

PanelKit::Scrolling PanelKit::ScrollColumn(engine::RectTransform& parent) {
    // The view takes the room left in the parent and clips to it, while the content column inside
    // may grow taller than the view.
    auto& view = _ui.Column(parent, {.name = "Scroll", .flexible = 1});
    view.gameObject().AddComponent<engine::RectMask>();
    // The clear image gives the view a surface that receives touches, so a drag can also start in
    // the gaps between items.
    _ui.PictureOn(view, nullptr, engine::Color::Clear()).SetRaycastTarget(true);  // drags anywhere
    auto& content = _ui.Column(view, {.name = "Content"});
    // Reuses the layout element if the column already has one, so the flag below is set on a
    // single element.
    auto* element = content.gameObject().GetComponent<engine::LayoutElement>();
    if (element == nullptr)
        element = &content.gameObject().AddComponent<engine::LayoutElement>();
    element->SetIgnoreLayout(true);  // placed at the top by hand, moved by the scroll
    content.SetAnchors({0, 1}, {1, 1});
    // Pinned at the top, the content grows downwards only: 1500 of content in a view of 1000
    // leaves 500 below the edge to scroll to.
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({0, 0});
    content.SetSizeDelta({0, 0});
    // The width follows the anchors, so only the height is fitted to the content.
    content.gameObject().AddComponent<engine::ContentSizeFitter>().SetFit(
        engine::ContentSizeFitter::Fit::Unconstrained,
        engine::ContentSizeFitter::Fit::PreferredSize);
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    scroll.SetContent(&content);
    scroll.SetDirections(false, true);
    return {scroll, content};
}

engine::RectTransform& PanelKit::MenuList(engine::RectTransform& parent,
                                          std::initializer_list<MenuItem> items) {
    auto& col = _ui.Column(parent, {.name = "MenuList"});
    for (const MenuItem& item : items) {
        engine::Button& b = _ui.Button(col, {.term = item.term, .icon = item.icon});
        // An item without an out pointer still gets its button; only the handle is not kept.
        if (item.out != nullptr)
            *item.out = &b;
    }
    return col;
}

engine::RectTransform& PanelKit::Ground(const std::string& name) {
    const engine::Theme& t = theme();
    auto& rt = _ui.Node(name, &_root);
    rt.Stretch();
    auto& ground = rt.gameObject().AddComponent<engine::Image>();
    // The factors below scale the colour channels only: 0.5 becomes 0.4, while the factor of 1
    // leaves alpha as it is.
    ground.SetColor(engine::Color::White());
    // Slightly dimmed, so the panels read as lying over the game's ground.
    ground.SetGradient(t.colors.groundBottom * engine::Color(0.8f, 0.8f, 0.8f, 1.0f),
                       t.colors.groundTop * engine::Color(0.8f, 0.8f, 0.8f, 1.0f));
    ground.SetRaycastTarget(true);  // nothing of the game takes taps through it
    return rt;
}

PanelKit::PopUpFrameParts PanelKit::PopUpFrame(const std::string& name, const PopUpSpec& spec) {
    const engine::Theme& t = theme();
    auto& rt = _ui.Node(name, &_root);
    rt.Stretch();
    auto& dim = rt.gameObject().AddComponent<engine::Image>();
    dim.SetColor(t.colors.backdrop);
    dim.SetRaycastTarget(true);  // modal: nothing below takes a tap
    // The holder fixes the card's width and has no height of its own, so its middle line is where
    // the card is centred.
    auto& holder = _ui.Centre("CardHolder", rt, {spec.width, 0});
    auto& card = _ui.Card(holder, {.name = "Card"});
    // The card is as tall as what it holds, around the screen's middle.
    card.SetAnchors({0, 0.5f}, {1, 0.5f});
    // With the pivot in the middle, the card grows equally both ways: a height of 600 reaches 300
    // above and 300 below the centre.
    card.SetPivot({0.5f, 0.5f});
    card.SetSizeDelta({0, 0});
    card.gameObject().AddComponent<engine::ContentSizeFitter>().SetFit(
        engine::ContentSizeFitter::Fit::Unconstrained,
        engine::ContentSizeFitter::Fit::PreferredSize);
    // Added before the caller gets the card, so the title stands above whatever is put in later.
    if (!spec.titleTerm.empty())
        Heading(card, spec.titleTerm);
    return {rt, card};
}

engine::Text& PanelKit::Message(engine::RectTransform& card) {
    // A message wraps at the body size: shrinking a sentence to fit one line makes it small
    // and hard to read in the long languages.
    return _ui.Label(card, "",
                     {.name = "Message", .style = engine::Theme::TextStyle::Body, .shrink = false});
}

engine::RectTransform& PanelKit::ButtonRow(engine::RectTransform& card) {
    return _ui.Row(card, {.name = "Buttons", .align = engine::TextAnchor::MiddleCenter});
}

}  // namespace kavo
