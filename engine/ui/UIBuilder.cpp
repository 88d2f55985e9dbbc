/*
 * Builds UI objects in the scene from small specs, with sizes, colours and type taken from the
 * theme. A widget method makes a node under the parent, sets its rect and layout preferences, adds
 * pictures and texts to it or below it, and returns the part the caller goes on with. Node, Fill,
 * Place, Centre and At make and position rects, while PictureOn and TextOn add a graphic to a rect
 * that exists. List rows are built by a fresh builder from a stored copy of the theme.
 */
#include "engine/ui/UIBuilder.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Material.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SwitchKnob.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

// Sizes an object asks of its parent's layout group; negative values leave it to others.
void Prefer(RectTransform& rt, Vector2 size, float flexibleWidth, float flexibleHeight) {
    // Reuses a LayoutElement already on the object, so a second call replaces the earlier sizes
    // instead of adding a competing element.
    auto* e = rt.gameObject().GetComponent<LayoutElement>();
    if (e == nullptr)
        e = &rt.gameObject().AddComponent<LayoutElement>();
    e->SetPreferredSize(size.x, size.y);
    e->SetFlexible(flexibleWidth, flexibleHeight);
}

// A stated name wins. Otherwise kind "Button" with term "play" gives "Button play", and with no
// term just "Button".
std::string NameOr(const std::string& name, const std::string& kind, const std::string& term) {
    if (!name.empty())
        return name;
    return term.empty() ? kind : kind + " " + term;
}

// Rounds to the nearest whole number but gives at least 1: 59.6 becomes 60 and 0.3 becomes 1.
int Radius(float r) {
    return std::max(1, static_cast<int>(r + 0.5f));
}

// The kit's buttons keep their label, background and icon under these names.
constexpr const char* kLabelName = "Label";
constexpr const char* kIconName = "Icon";

// Rows a builder of a list's own makes, with the theme the list keeps.
struct ListRows {
    Theme theme;
    std::string assetFolder;
    std::function<void(UIBuilder&, RectTransform&)> make;
};

}  // namespace

UIBuilder::UIBuilder(Scene& scene, const Theme& theme, std::string assetFolder)
    : _scene(scene), _theme(theme), _assetFolder(std::move(assetFolder)) {}

// Does the work of Column and Row. A negative spacing takes the theme's gap, while 0 packs the
// children with no space. expandChildren acts across the stack only: on the width in a column, on
// the height in a row.
RectTransform& UIBuilder::Stack(RectTransform& parent, const StackSpec& spec, bool vertical) {
    auto& rt = Node(NameOr(spec.name, vertical ? "Column" : "Row", ""), &parent);
    LayoutGroup* group = nullptr;
    if (vertical) {
        group = &rt.gameObject().AddComponent<VerticalLayoutGroup>();
        group->SetChildForceExpand(spec.expandChildren, false);
    } else {
        group = &rt.gameObject().AddComponent<HorizontalLayoutGroup>();
        group->SetChildForceExpand(false, spec.expandChildren);
    }
    group->SetSpacing(spec.spacing < 0 ? _theme.spacing.gap : spec.spacing);
    group->SetPadding(spec.padding);
    group->SetChildAlignment(spec.align);
    group->SetChildControlSize(true, true);
    // A stack covers its parent unless a layout group above places it. Its flexibility is
    // stated on both axes: a group that expands its children would otherwise claim its
    // parent's surplus on the cross axis (a row in a column would grow taller).
    rt.Stretch();
    Prefer(rt, spec.size, spec.flexible, spec.flexible);
    return rt;
}

RectTransform& UIBuilder::Column(RectTransform& parent, const StackSpec& spec) {
    return Stack(parent, spec, true);
}

RectTransform& UIBuilder::Row(RectTransform& parent, const StackSpec& spec) {
    // A row that asks for UpperCenter gets MiddleLeft, so that alignment cannot be had through
    // Row. Other alignments pass unchanged.
    StackSpec s = spec;
    if (s.align == TextAnchor::UpperCenter)
        s.align = TextAnchor::MiddleLeft;
    return Stack(parent, s, false);
}

Text& UIBuilder::MakeText(RectTransform& parent, const std::string& name, const LabelSpec& spec) {
    auto& rt = Node(name, &parent);
    rt.Stretch();
    auto& t = rt.gameObject().AddComponent<Text>();
    const float size = _theme.SizeOf(spec.style);
    t.SetFontSize(size);
    t.SetFace(Theme::FaceOf(spec.style));
    t.SetColor(spec.color.value_or(spec.style == Theme::TextStyle::Caption ? _theme.colors.mutedText
                                                                           : _theme.colors.text));
    t.SetAlignment(spec.align);
    t.SetWrap(spec.wrap);
    if (spec.shrink)
        t.SetAutoShrink(size * _theme.type.shrinkFloor);
    t.SetRaycastTarget(spec.catchesTouches);
    // With no size and no flexibility stated, no LayoutElement is added here. A size of 0 counts
    // as stated, but a flexibility of 0 is passed on as -1, which leaves it to others.
    if (spec.size.x >= 0 || spec.size.y >= 0 || spec.flexible > 0)
        Prefer(rt, spec.size, spec.flexible > 0 ? spec.flexible : -1.0f,
               spec.flexible > 0 ? spec.flexible : -1.0f);
    return t;
}

Text& UIBuilder::Label(RectTransform& parent, std::string term, const LabelSpec& spec) {
    // The name must be worked out before the next line moves the term away.
    Text& t = MakeText(parent, NameOr(spec.name, "Label", term), spec);
    t.SetTerm(std::move(term));
    return t;
}

Text& UIBuilder::Value(RectTransform& parent, std::string text, const LabelSpec& spec) {
    Text& t = MakeText(parent, NameOr(spec.name, "Value", ""), spec);
    t.SetText(std::move(text));
    return t;
}

Selectable::ColorBlock UIBuilder::PressColors() const {
    Selectable::ColorBlock colors;
    colors.highlighted = {0.90f, 0.94f, 1.0f, 1.0f};
    colors.pressed = {0.70f, 0.72f, 0.86f, 1.0f};
    colors.disabled = {0.62f, 0.62f, 0.72f, 0.6f};
    colors.fadeDuration = _theme.motion.press;
    return colors;
}

engine::Button& UIBuilder::Button(RectTransform& parent, const ButtonSpec& spec) {
    // A height of 0 or less becomes the theme's touch target. Without a stated width the button
    // asks for a flexible width of 1, to share a row's spare space, and its rect starts out as
    // wide as it is high.
    const float height = spec.size.y > 0 ? spec.size.y : _theme.spacing.touchTarget;
    auto& rt = Node(NameOr(spec.name, "Button", spec.term), &parent);
    rt.Place({0.5f, 0.5f}, {spec.size.x > 0 ? spec.size.x : height, height});
    Prefer(rt, {spec.size.x, height}, spec.size.x > 0 ? -1.0f : 1.0f, -1.0f);

    Image& bg = rt.gameObject().AddComponent<Image>();
    // A height of 120 gives a radius of 60. The radius is fixed here, so a button made taller
    // afterwards keeps it and is no longer fully round.
    const int radius = Radius(height * 0.5f);  // pills are fully round
    Color labelColor = _theme.colors.text;
    switch (spec.kind) {
        case ButtonKind::Main:
        case ButtonKind::Danger:
            bg.SetSprite(ProceduralSprites::RoundedRect(radius));
            bg.SetType(Image::Type::Sliced);
            PaintFilledPill(bg, spec.kind == ButtonKind::Main ? _theme.colors.tryAgainFill
                                                              : _theme.colors.dangerFill);
            break;
        case ButtonKind::Secondary: {
            bg.SetSprite(ProceduralSprites::RoundedRect(radius));
            bg.SetType(Image::Type::Sliced);
            bg.SetColor(Color::White());
            bg.SetGradient(_theme.colors.buttonFill, _theme.colors.buttonFillTop);
            auto& border = Fill("Border", rt);
            PictureOn(border,
                      ProceduralSprites::RoundedOutline(radius, Radius(_theme.radii.outline * 2)),
                      _theme.colors.buttonBorder, Image::Type::Sliced);
            break;
        }
        case ButtonKind::Plain:
            bg.SetColor(Color::Clear());  // catches the tap, draws nothing
            labelColor = _theme.colors.text;
            break;
    }
    bg.SetRaycastTarget(true);

    // At a height of 120 the inset is 42 and the icon 60 wide, spanning 42 to 102; the label then
    // starts at 117, leaving 15 between them. The right inset stays 42, so a label beside an icon
    // is centred in the space that remains, not in the whole button.
    const float inset = spec.kind == ButtonKind::Plain ? 0.0f : height * 0.35f;
    float textLeft = inset;
    if (!spec.icon.empty()) {
        const float iconSize = height * 0.5f;
        auto& icon = spec.term.empty() ? Fill(kIconName, rt)
                                       : Place(kIconName, rt, {0, 0.5f}, {iconSize, iconSize},
                                               {inset + iconSize * 0.5f, 0});
        TextOn(icon, spec.icon, iconSize, FontFace::Icons, labelColor);
        textLeft = inset + iconSize * 1.25f;
    }
    if (!spec.term.empty()) {
        auto& labelRt = Fill(kLabelName, rt, textLeft, 0, inset, 0);
        auto& label = labelRt.gameObject().AddComponent<Text>();
        label.SetTerm(spec.term);
        const float size = spec.kind == ButtonKind::Plain ? _theme.type.body : _theme.type.heading;
        label.SetFontSize(size);
        label.SetFace(FontFace::Bold);
        label.SetColor(labelColor);
        label.SetAlignment(TextAnchor::MiddleCenter);
        label.SetWrap(true);
        label.SetAutoShrink(size * _theme.type.shrinkFloor);
        label.SetRaycastTarget(false);
    }
    auto& button = rt.gameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&bg);
    button.SetColors(PressColors());
    button.SetPressScale(0.96f);
    return button;
}

// Searches the button's direct children by name, so a renamed label is not found. A button made
// with no term gives null.
Text* UIBuilder::ButtonLabel(engine::Button& button) {
    for (GameObject* child : button.gameObject().Children()) {
        if (child->Name() == kLabelName)
            return child->GetComponent<Text>();
    }
    return nullptr;
}

Image* UIBuilder::ButtonBackground(engine::Button& button) {
    return button.gameObject().GetComponent<Image>();
}

void UIBuilder::PaintFilledPill(Image& background, Color fill) {
    // Lit from above: the bottom of the pill a shade darker than its top.
    background.SetColor(Color::White());
    // The bottom colour comes first, then the top. A fill channel of 0.5 becomes 0.41 at the
    // bottom, and the last factor of 1 leaves the alpha alone.
    background.SetGradient(fill * Color(0.82f, 0.82f, 0.82f, 1.0f), fill);
}

Image& UIBuilder::Picture(RectTransform& parent, const PictureSpec& spec) {
    auto& rt = Node(NameOr(spec.name, "Picture", ""), &parent);
    rt.Stretch();
    // One stated side is enough to end the stretching. A missing side becomes 0 in the rect, but
    // the layout gets the raw value: {80, -1} makes a rect of 80 by 0 whose preferred height is
    // left to others.
    if (spec.size.x >= 0 || spec.size.y >= 0) {
        rt.Place({0.5f, 0.5f}, {std::max(0.0f, spec.size.x), std::max(0.0f, spec.size.y)});
        Prefer(rt, spec.size, -1, -1);
    }
    Image& image = PictureOn(rt, spec.sprite, spec.color, spec.type);
    image.SetPreserveAspect(spec.preserveAspect);
    image.SetRaycastTarget(spec.catchesTouches);
    return image;
}

InputField& UIBuilder::Field(RectTransform& parent, const FieldSpec& spec) {
    const float height = spec.size.y > 0 ? spec.size.y : _theme.spacing.touchTarget;
    auto& rt = Node(NameOr(spec.name, "Field", spec.placeholderTerm), &parent);
    rt.Place({0.5f, 0.5f}, {spec.size.x > 0 ? spec.size.x : height * 4, height});
    Prefer(rt, {spec.size.x, height}, spec.size.x > 0 ? -1.0f : 1.0f, -1.0f);
    const int radius = Radius(_theme.radii.field);
    Image& bg = PictureOn(rt, ProceduralSprites::RoundedRect(radius), _theme.colors.surface,
                          Image::Type::Sliced);
    bg.SetRaycastTarget(true);
    PictureOn(Fill("Edge", rt),
              ProceduralSprites::RoundedOutline(radius, Radius(_theme.radii.outline)),
              _theme.colors.cardBorder, Image::Type::Sliced);
    // At a height of 120 the padding is 36. An icon is then 54 wide and spans 36 to 90, and the
    // text area starts at 111.6; without an icon it starts at 36.
    const float pad = height * 0.3f;
    float left = pad;
    if (!spec.icon.empty()) {
        const float iconSize = height * 0.45f;
        auto& icon =
            Place(kIconName, rt, {0, 0.5f}, {iconSize, iconSize}, {pad + iconSize * 0.5f, 0});
        TextOn(icon, spec.icon, iconSize, FontFace::Icons, _theme.colors.mutedText);
        left = pad + iconSize * 1.4f;
    }
    // The typed text and the placeholder share this masked area, so a long entry is clipped at its
    // edges and does not run over the icon.
    auto& area = Fill("Text Area", rt, left, 0, pad, 0);
    area.gameObject().AddComponent<RectMask>();
    Text& text = TextOn(Fill("Text", area), "", _theme.type.body, FontFace::Regular,
                        _theme.colors.text, TextAnchor::MiddleLeft);
    Text& placeholder = TextOn(Fill("Placeholder", area), "", _theme.type.body, FontFace::Regular,
                               _theme.colors.mutedText, TextAnchor::MiddleLeft);
    placeholder.SetTerm(spec.placeholderTerm);
    placeholder.SetAutoShrink(_theme.type.body * _theme.type.shrinkFloor);
    auto& field = rt.gameObject().AddComponent<InputField>();
    field.SetTargetGraphic(&bg);
    field.SetTextComponent(&text);
    field.SetPlaceholder(&placeholder);
    field.SetCaretColor(_theme.colors.clockRing);
    field.SetContentType(spec.content);
    return field;
}

engine::Toggle& UIBuilder::Toggle(RectTransform& parent, const ToggleSpec& spec) {
    const float height = spec.size.y > 0 ? spec.size.y : _theme.spacing.touchTarget;
    auto& rt = Node(NameOr(spec.name, "Toggle", spec.term), &parent);
    rt.Place({0.5f, 0.5f}, {spec.size.x > 0 ? spec.size.x : height * 4, height});
    Prefer(rt, {spec.size.x, height}, spec.size.x > 0 ? -1.0f : 1.0f, -1.0f);
    PictureOn(rt, nullptr, Color::Clear()).SetRaycastTarget(true);  // the whole row takes the tap

    // At a height of 120 the track is 55.2 high and 115.92 wide. The label keeps that width plus
    // half the theme's gap free on its right, 131.92 for a gap of 32, so its rect ends before the
    // track begins.
    const float trackH = height * 0.46f, trackW = trackH * 2.1f;
    float left = 0;
    if (!spec.icon.empty()) {
        const float iconSize = height * 0.42f;
        auto& icon = Place(kIconName, rt, {0, 0.5f}, {iconSize, iconSize}, {iconSize * 0.5f, 0});
        TextOn(icon, spec.icon, iconSize, FontFace::Icons, _theme.colors.mutedText);
        left = iconSize * 1.5f;
    }
    auto& labelRt = Fill(kLabelName, rt, left, 0, trackW + _theme.spacing.gap * 0.5f, 0);
    auto& label = labelRt.gameObject().AddComponent<Text>();
    label.SetTerm(spec.term);
    label.SetFontSize(_theme.type.body);
    label.SetColor(_theme.colors.text);
    label.SetAlignment(TextAnchor::MiddleLeft);
    label.SetAutoShrink(_theme.type.body * _theme.type.shrinkFloor);
    label.SetRaycastTarget(false);

    auto& track = Place("Track", rt, {1, 0.5f}, {trackW, trackH}, {-trackW * 0.5f, 0});
    Image& trackImage = PictureOn(track, ProceduralSprites::RoundedRect(Radius(trackH * 0.5f)),
                                  _theme.colors.buttonFill, Image::Type::Sliced);
    const float knobSize = trackH * 0.8f;
    auto& knob = Centre("Knob", track, {knobSize, knobSize});
    PictureOn(knob, ProceduralSprites::Circle(64), Color::White());
    auto& toggle = rt.gameObject().AddComponent<engine::Toggle>();
    // Set before the SwitchKnob is made, so the knob is handed a toggle that already has its
    // starting value. The toggle gets no mark graphic, so its ShowMark does nothing here.
    toggle.SetIsOnWithoutNotify(spec.on);
    // trackW - trackH is the distance between the centres of the track's round ends: 115.92 - 55.2
    // = 60.72.
    rt.gameObject().AddComponent<SwitchKnob>(toggle, trackImage, knob, trackW - trackH,
                                             _theme.colors.clockRing, _theme.colors.buttonFill);
    return toggle;
}

engine::ScrollList& UIBuilder::ScrollList(RectTransform& parent, ScrollListSpec spec) {
    auto& view = Node(NameOr(spec.name, "List", ""), &parent);
    view.Stretch();
    if (spec.size.x >= 0 || spec.size.y >= 0 || spec.flexible > 0)
        Prefer(view, spec.size, -1, spec.flexible);
    view.gameObject().AddComponent<RectMask>();
    PictureOn(view, nullptr, Color::Clear()).SetRaycastTarget(true);  // drags start anywhere
    auto& content = Node("Content", &view);
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    auto& list = view.gameObject().AddComponent<engine::ScrollList>();
    // Shared, so copies of the callback below use one ListRows. The theme and asset folder are
    // copied in, which lets rows be made after this builder is gone; later changes to its theme do
    // not reach them.
    auto rows = std::make_shared<ListRows>(ListRows{_theme, _assetFolder, std::move(spec.makeRow)});
    // The callback keeps this plain pointer, so the scene must outlive the list.
    Scene* scene = &_scene;
    list.Setup(
        scroll, content,
        [rows, scene](RectTransform& row) {
            if (rows->make) {
                UIBuilder kit(*scene, rows->theme, rows->assetFolder);
                rows->make(kit, row);
            }
        },
        std::move(spec.bindRow));
    list.SetSpacing(spec.spacing);
    list.SetPadding(spec.padding);
    if (spec.heightOf)
        list.SetRowHeights(std::move(spec.heightOf));
    else
        list.SetRowHeight(spec.rowHeight > 0 ? spec.rowHeight : _theme.spacing.touchTarget);
    // The count comes last, once the callbacks, spacing, padding and row heights are in place.
    list.SetCount(spec.count);
    return list;
}

// The card is itself a column, so callers add their items straight to the returned rect. The
// backing pictures are children of it too: the first item has index 2 with a shadow and 1 without.
RectTransform& UIBuilder::Card(RectTransform& parent, const CardSpec& spec) {
    const int radius = Radius(_theme.radii.card);
    auto& card =
        Column(parent, {.name = spec.name,
                        .spacing = spec.spacing,
                        .padding = spec.padding < 0 ? _theme.spacing.padding : spec.padding,
                        .size = spec.size});
    // Under everything the card holds, and out of its layout: the shadow, then the fill and
    // its outline.
    if (spec.shadow) {
        // Negative insets push the shadow outside the card, by 40 at the sides, 58 below and 22
        // above. That is 40 all round, moved down by 18.
        auto& shadow = Fill("Shadow", card, -40, -58, -40, -22);
        PictureOn(shadow, ProceduralSprites::SoftShadow(radius, 40),
                  Color::Black().WithAlpha(0.55f), Image::Type::Sliced);
        shadow.gameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
    }
    auto& surface = Fill("Surface", card);
    PictureOn(surface, ProceduralSprites::RoundedRect(radius), _theme.colors.card,
              Image::Type::Sliced)
        .SetRaycastTarget(true);  // nothing behind a card takes its taps
    PictureOn(Fill("Edge", surface),
              ProceduralSprites::RoundedOutline(radius, Radius(_theme.radii.outline)),
              _theme.colors.cardBorder, Image::Type::Sliced);
    // Without this the column would place the surface as an item of its own instead of letting it
    // cover the card. Edge needs no such mark, as it is a child of the surface.
    surface.gameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
    return card;
}

RectTransform& UIBuilder::Node(const std::string& name, RectTransform* parent) {
    return RectTransform::Create(_scene, name, parent);
}

RectTransform& UIBuilder::Fill(const std::string& name, RectTransform& parent, float left,
                               float bottom, float right, float top) {
    auto& rt = RectTransform::Create(_scene, name, &parent);
    rt.Stretch(left, bottom, right, top);
    return rt;
}

// Both anchors sit on one point, so `size` is the rect's actual size whatever the parent's is.
// `position` leads from the anchor to the rect's centre.
RectTransform& UIBuilder::Place(const std::string& name, RectTransform& parent, Vector2 anchor,
                                Vector2 size, Vector2 position) {
    auto& rt = RectTransform::Create(_scene, name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

RectTransform& UIBuilder::Centre(const std::string& name, RectTransform& parent, Vector2 size,
                                 Vector2 position) {
    return Place(name, parent, {0.5f, 0.5f}, size, position);
}

// Places by the top left corner, with y growing downwards from the parent's top. Anchored
// positions grow upwards, so y is negated: (20, 30) becomes (20, -30).
RectTransform& UIBuilder::At(const std::string& name, RectTransform& parent, float x, float y,
                             float w, float h) {
    auto& rt = RectTransform::Create(_scene, name, &parent);
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, -y});
    return rt;
}

// Touches are off by default, so decoration does not take the taps of the widget it lies on;
// callers that want them turn them on afterwards. A null sprite with a clear colour serves as an
// invisible touch area.
Image& UIBuilder::PictureOn(RectTransform& rt, SpritePtr sprite, Color color, Image::Type type) {
    auto& image = rt.gameObject().AddComponent<Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    image.SetType(type);
    image.SetRaycastTarget(false);
    return image;
}

Text& UIBuilder::TextOn(RectTransform& rt, const std::string& text, float size, FontFace face,
                        Color color, TextAnchor align) {
    auto& label = rt.gameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetFace(face);
    label.SetColor(color);
    label.SetAlignment(align);
    label.SetWrap(false);
    label.SetRaycastTarget(false);
    return label;
}

// Additive blending adds the glow's colour to what lies behind it, so it brightens and never
// darkens. Each light gets a Material of its own.
Image& UIBuilder::Light(const std::string& name, RectTransform& parent, float diameter,
                        Color color) {
    auto& rt = Centre(name, parent, {diameter, diameter});
    auto& image = PictureOn(rt, ProceduralSprites::Glow(256), color);
    image.SetMaterial(std::make_shared<Material>("glow", BlendMode::Additive));
    return image;
}

// Without an asset folder the result is null, so callers must allow for a missing sprite.
// Otherwise folder "assets" and file "coin.png" give "assets/art/coin.png".
SpritePtr UIBuilder::Art(const std::string& file) const {
    if (_assetFolder.empty())
        return nullptr;
    return Sprite::FromFile(_assetFolder + "/art/" + file);
}

}  // namespace engine
