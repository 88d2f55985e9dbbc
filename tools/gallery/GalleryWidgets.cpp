/*
 * Builds the platform's widgets page on a canvas of its own and leaves it switched off.
 * BuildWidgetsPage makes the root and a column, then runs the section builders, which add their
 * parts through one UIBuilder, attach the kavo components and wire the clicks. What they make is
 * recorded in WidgetHandles, and the keyboard slide at the end reads the two fields back from
 * there. Components and some click handlers keep references into the same handles, so these must
 * stay at one address for as long as the page exists.
 */
#include "tools/gallery/GalleryWidgets.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "platform/ui/widgets/BlockStack.h"
#include "platform/ui/widgets/ButtonBlueWithSpinner.h"
#include "platform/ui/widgets/ButtonMenu.h"
#include "platform/ui/widgets/ButtonTerms.h"
#include "platform/ui/widgets/CutoutResize.h"
#include "platform/ui/widgets/Dot.h"
#include "platform/ui/widgets/InputFieldEmail.h"
#include "platform/ui/widgets/InputFieldPassword.h"
#include "platform/ui/widgets/KeyboardDummy.h"
#include "platform/ui/widgets/KeyboardSlide.h"
#include "platform/ui/widgets/Move.h"
#include "platform/ui/widgets/ScrollHandleFade.h"
#include "platform/ui/widgets/SlideDrag.h"
#include "platform/ui/widgets/SlideHorizontal.h"
#include "platform/ui/widgets/SlideVertical.h"

namespace gallery {

using namespace engine;  // the gallery shows the engine's widgets

namespace {

// Material icon code points.
constexpr const char* kIconBack = "\xEE\x97\x84";      // U+E5C4
constexpr const char* kIconHelp = "\xEE\xA2\x87";      // U+E887
constexpr const char* kIconLanguage = "\xEE\xA2\x94";  // U+E894
constexpr const char* kIconVolume = "\xEE\x81\x90";    // U+E050
constexpr const char* kIconMail = "\xEE\x85\x98";      // U+E158
constexpr const char* kIconLock = "\xEE\xA2\x97";      // U+E897
constexpr const char* kIconVisible = "\xEE\xA3\xB4";   // U+E8F4
constexpr const char* kIconHidden = "\xEE\xA3\xB5";    // U+E8F5
constexpr const char* kIconKeyboard = "\xEE\x8C\x92";  // U+E312

// Shared by the drawer's header and the strip the page leaves free at the bottom, so the two stay
// equal. The top inset of the drawer's body is written out separately and has to be changed along
// with it.
constexpr float kDrawerHeader = 130.0f;

int Radius(float r) {
    return std::max(1, static_cast<int>(r + 0.5f));
}

// Ends the busy button's wait after a while, as a reply would.
class BusyDemo final : public Component {
  public:
    explicit BusyDemo(kavo::ButtonBlueWithSpinner& busy) : _busy(busy) {}
    // A second call during a wait moves the end to 2.5 after that call; the waits don't add up.
    void Begin() {
        _busy.SetLoading(true);
        _until = Time().time + 2.5;
        _waiting = true;
    }

  protected:
    void Update() override {
        if (_waiting && Time().time >= _until) {
            _waiting = false;
            _busy.SetLoading(false);
        }
    }

  private:
    kavo::ButtonBlueWithSpinner& _busy;
    double _until = 0.0;
    bool _waiting = false;  // a wait this demo began (a busy state set by others stays)
};

// Starts a new wave through the dots now and then, as the explainer panel does.
class PulseTimer final : public Component {
  public:
    PulseTimer(kavo::Dot& first, const kavo::UISettings& settings, Random& random)
        : _first(first), _settings(settings), _random(random) {}

  protected:
    void Update() override {
        // Counts down by frame time and sends at most one wave a frame. The time by which a frame
        // overshoots is dropped, because the next delay is drawn afresh from the settings' limits.
        _left -= Time().deltaTime;
        if (_left > 0.0)
            return;
        _left = _random.Range(_settings.LimitsPulseInterval.x, _settings.LimitsPulseInterval.y);
        // Counted up before use, so the first wave is number 1 and no two waves in a row share a
        // number.
        _first.Pulse(++_wave);
    }

  private:
    kavo::Dot& _first;
    const kavo::UISettings& _settings;
    Random& _random;
    double _left = 0.3;
    int _wave = 0;
};

// Icons are glyphs of a font, hence a Text. The lookup goes by the child's name and gives null if
// the button has no such child.
Text* IconOf(Button& b) {
    GameObject* icon = b.gameObject().FindChild("Icon");
    return icon != nullptr ? icon->GetComponent<Text>() : nullptr;
}

void BuildHeader(UIBuilder& kit, RectTransform& page, WidgetHandles& h) {
    auto& row = kit.Row(page, {.name = "Header", .size = {-1, 120}});
    h.backButton = &kit.Button(
        row, {.name = "Back", .icon = kIconBack, .kind = ButtonKind::Plain, .size = {120, 120}});
    Text& title = kit.Label(
        row, "widget_gallery_title",
        {.style = Theme::TextStyle::Title, .align = TextAnchor::MiddleLeft, .wrap = false});
    // The title takes the width left over between the two buttons of 120, which pushes the
    // keyboard button to the right end of the row.
    title.gameObject().AddComponent<LayoutElement>().SetFlexible(1, -1);
    h.keyboardButton = &kit.Button(
        row,
        {.name = "Keyboard", .icon = kIconKeyboard, .kind = ButtonKind::Plain, .size = {120, 120}});
}

void BuildButtons(UIBuilder& kit, RectTransform& page, WidgetHandles& h) {
    const Theme& t = h.theme;
    auto& card = kit.Card(page, {.name = "Buttons", .padding = 32, .spacing = 8});
    Button& busy = kit.Button(card, {.term = "widget_busy_btn", .kind = ButtonKind::Main});
    auto& spinner = kit.Centre("Spinner", RectTransform::Of(busy.gameObject()), {72, 72});
    Image& arc =
        kit.PictureOn(spinner, ProceduralSprites::Ring(96, 10), t.colors.text, Image::Type::Filled);
    arc.SetFillMethod(Image::FillMethod::Radial360);
    // Leaves an open arc of about 259 degrees (0.72 * 360); a closed ring would look the same at
    // every angle.
    arc.SetFillAmount(0.72f);
    h.busyButton = &busy;
    h.busy = &busy.gameObject().AddComponent<kavo::ButtonBlueWithSpinner>(
        h.settings, *UIBuilder::ButtonLabel(busy), busy, spinner.gameObject());
    // The demo sits on the same object as the button whose click calls it, so the captured
    // reference lasts as long as the click can come.
    auto& demo = busy.gameObject().AddComponent<BusyDemo>(*h.busy);
    busy.onClick().Subscribe([&demo] { demo.Begin(); });

    const std::pair<const char*, const char*> rows[] = {{"widget_menu_faq", kIconHelp},
                                                        {"widget_menu_language", kIconLanguage}};
    for (auto [term, icon] : rows) {
        Button& b = kit.Button(card, {.term = term, .icon = icon, .kind = ButtonKind::Plain});
        UIBuilder::ButtonLabel(b)->SetAlignment(TextAnchor::MiddleLeft);
        auto& menu = b.gameObject().AddComponent<kavo::ButtonMenu>(h.settings, IconOf(b),
                                                                   UIBuilder::ButtonLabel(b));
        h.menu.push_back(&menu);
        // Reads the list through h at the time of the click, so the first row's handler also
        // reaches the row added after it. Both captures name lasting objects, not the loop's
        // variables: menu refers to the component itself.
        b.onClick().Subscribe([&h, &menu] {
            for (kavo::ButtonMenu* m : h.menu)
                m->SetButtonAsChosen(m == &menu);
        });
    }
    // One row has to be chosen before the first click; from then on the handlers pass the choice
    // along.
    h.menu.front()->SetButtonAsChosen(true);
}

void BuildFields(UIBuilder& kit, RectTransform& page, WidgetHandles& h) {
    const Theme& t = h.theme;
    auto& card = kit.Card(page, {.name = "Fields", .padding = 32, .spacing = 12});
    auto& tabs = kit.Row(card, {.name = "Tabs", .spacing = 24, .size = {-1, 100}});
    for (const char* term : {"widget_terms_tab", "widget_privacy_tab"}) {
        Button& b = kit.Button(tabs, {.term = term, .kind = ButtonKind::Plain, .size = {-1, 100}});
        Text* label = UIBuilder::ButtonLabel(b);
        auto& line = kit.Node("Line", &RectTransform::Of(b.gameObject()));
        // The underline spans 12% to 88% of the button's width and follows it when the row
        // resizes: on a button 500 wide it runs from 60 to 440. The pivot at the bottom keeps its
        // height of 6 inside the button.
        line.SetAnchors({0.12f, 0}, {0.88f, 0});
        line.SetPivot({0.5f, 0});
        line.SetSizeDelta({0, 6});
        kit.PictureOn(line, ProceduralSprites::RoundedRect(3), t.colors.clockRing,
                      Image::Type::Sliced);
        auto& tab = b.gameObject().AddComponent<kavo::ButtonTerms>(*label, line.gameObject());
        tab.Initialize(h.settings);
        h.tabs.push_back(&tab);
        // Every tab is told its state on each click, so exactly one ends up selected, also when
        // the selected one is clicked again.
        b.onClick().Subscribe([&h, &tab] {
            for (kavo::ButtonTerms* other : h.tabs) {
                if (other == &tab)
                    other->Select();
                else
                    other->Deselect();
            }
        });
    }
    // Sets the same state a click on the first tab would. The fixed indices rely on h.tabs having
    // been empty before the loop above.
    h.tabs[0]->Select();
    h.tabs[1]->Deselect();

    h.email = &kit.Field(card, {.placeholderTerm = "widget_email_hint",
                                .content = InputField::ContentType::EmailAddress,
                                .icon = kIconMail});
    h.email->gameObject().AddComponent<kavo::InputFieldEmail>(*h.email);
    h.password = &kit.Field(card, {.placeholderTerm = "widget_password_hint",
                                   .content = InputField::ContentType::Password,
                                   .icon = kIconLock});
    h.password->SetTextWithoutNotify("hunter22");
    auto& fieldRt = RectTransform::Of(h.password->gameObject());
    // Makes a button 60 in from the field's right edge, halfway up. Both buttons get this same
    // spot and would cover each other if shown together, so both objects are handed to
    // InputFieldPassword below.
    auto eye = [&](const char* name, const char* icon) -> Button& {
        Button& b = kit.Button(
            fieldRt, {.name = name, .icon = icon, .kind = ButtonKind::Plain, .size = {100, 100}});
        auto& rt = RectTransform::Of(b.gameObject());
        rt.SetAnchors({1, 0.5f}, {1, 0.5f});
        rt.SetAnchoredPosition({-60, 0});
        return b;
    };
    Button& show = eye("Reveal", kIconVisible);
    Button& hide = eye("Hide", kIconHidden);
    h.revealButton = &show;
    h.passwordField = &h.password->gameObject().AddComponent<kavo::InputFieldPassword>(
        *h.password, show.gameObject(), hide.gameObject());
    // The handlers copy this pointer, so unlike the tab handlers they don't go through h when
    // clicked.
    kavo::InputFieldPassword* field = h.passwordField;
    show.onClick().Subscribe([field] { field->ButtonPressedShowPassword(); });
    hide.onClick().Subscribe([field] { field->ButtonPressedHidePassword(); });
}

void BuildPages(UIBuilder& kit, RectTransform& page, WidgetHandles& h) {
    const Theme& t = h.theme;
    auto& card = kit.Card(page, {.name = "Pages", .padding = 32, .spacing = 8});
    auto& view = kit.Node("View", &card);
    view.gameObject().AddComponent<LayoutElement>().SetPreferredSize(-1, 180);
    // Cuts off the pages that lie beside the view; without it they would be drawn across the
    // card's edges.
    view.gameObject().AddComponent<RectMask>();
    auto& content = kit.Fill("Content", view);
    std::vector<RectTransform*> pages;
    int index = 0;
    for (const char* term : {"widget_page_play", "widget_page_earn", "widget_page_cash"}) {
        auto& p = kit.Node("Page " + std::to_string(index), &content);
        // Lays the pages side by side, each as wide as the content: with a width of 900, page 1
        // covers 900 to 1800. The anchors are fractions, so this holds at any width.
        p.SetAnchors({static_cast<float>(index), 0}, {static_cast<float>(index + 1), 1});
        p.SetSizeDelta({0, 0});
        // An invisible picture that takes touches, so the whole page can be dragged and tapped and
        // not just its label.
        kit.PictureOn(p, nullptr, Color::Clear()).SetRaycastTarget(true);
        kit.Label(p, term, {.style = Theme::TextStyle::Heading});
        p.gameObject().AddComponent<kavo::SlideDrag>();
        pages.push_back(&p);
        ++index;
    }
    auto& dotsRow = kit.Row(card, {.name = "Dots",
                                   .spacing = 24,
                                   .align = TextAnchor::MiddleCenter,
                                   .expandChildren = false,
                                   .size = {-1, 32}});
    std::vector<Graphic*> dots;
    // One dot for each page, in page order, so that both lists given to the slide have the same
    // length.
    for (size_t i = 0; i < pages.size(); ++i)
        dots.push_back(&kit.Picture(dotsRow, {.sprite = ProceduralSprites::Circle(48),
                                              .color = t.colors.mutedText,
                                              .size = {24, 24}}));
    h.pages = &content.gameObject().AddComponent<kavo::SlideHorizontal>(pages, dots);
    h.pages->SetPanelRect(&view);
    h.pages->Initialize(h.settings);
    // A second loop, because the taps need the slide, and the slide could be made only once the
    // list of pages was complete.
    for (RectTransform* p : pages) {
        auto& tap = p->gameObject().AddComponent<Button>();
        kavo::SlideHorizontal* slide = h.pages;
        tap.onClick().Subscribe([slide] { slide->Tap(); });
    }
}

void BuildList(UIBuilder& kit, RectTransform& page, WidgetHandles& h) {
    const Theme& t = h.theme;
    auto& card = kit.Card(page, {.name = "List", .padding = 32});
    // Three rows with their gaps need 3 * 72 + 2 * 8 = 232, a little more than the height of 224,
    // so the third is slightly cut and shows that the list goes on. All 3000 rows would be 239992
    // high.
    h.list = &kit.ScrollList(
        card, {.name = "History",
               .count = 3000,
               .rowHeight = 72,
               .spacing = 8,
               .size = {-1, 224},
               .flexible = 0,
               .makeRow =
                   [](UIBuilder& k, RectTransform& row) {
                       // The theme comes from the builder passed in, not from the t outside: the
                       // lambda captures nothing and so can be called after BuildList has
                       // returned.
                       const Theme& th = k.theme();
                       k.PictureOn(row, ProceduralSprites::RoundedRect(Radius(th.radii.chip)),
                                   th.colors.surface, Image::Type::Sliced);
                       Text& label =
                           k.TextOn(k.Fill("Text", row, 32, 0, 32, 0), "", th.type.caption,
                                    FontFace::Regular, th.colors.text, TextAnchor::MiddleLeft);
                       label.SetTerm("widget_list_row");
                   },
               .bindRow =
                   [](RectTransform& row, size_t i) {
                       // Only the number depends on the index; the term and the look were set in
                       // makeRow. Index 0 shows 1 and the last row 3000. The child is found by the
                       // name makeRow gave it and used without a null check, so the two names must
                       // match.
                       row.gameObject().FindChild("Text")->GetComponent<Text>()->SetArguments(
                           {std::to_string(i + 1)});
                   }});
    auto& viewRt = RectTransform::Of(h.list->gameObject());
    auto& handleRt = kit.Place("Handle", viewRt, {1, 0.5f}, {10, 140}, {-8, 0});
    // Starts fully transparent, so the handle stays unseen until its alpha is raised.
    Image& handle = kit.PictureOn(handleRt, ProceduralSprites::RoundedRect(5),
                                  t.colors.mutedText.WithAlpha(0.0f), Image::Type::Sliced);
    handleRt.gameObject().AddComponent<kavo::ScrollHandleFade>(handle, h.list->Scroll());
}

// The decorative animations of the information panels: a network of dots a pulse runs
// through, blocks that swap, a token that bobs.
void BuildEffects(UIBuilder& kit, RectTransform& parent, WidgetHandles& h) {
    const Theme& t = h.theme;
    auto& effects = kit.Row(parent, {.name = "Effects",
                                     .spacing = 48,
                                     .align = TextAnchor::MiddleCenter,
                                     .expandChildren = false,
                                     .size = {-1, 150}});
    // A small network of dots that a pulse runs through.
    auto& net = kit.Node("Network", &effects);
    net.gameObject().AddComponent<LayoutElement>().SetPreferredSize(300, 150);
    // Offsets from the middle of the 300 by 150 box. The dots are 26 wide, so the outermost
    // reaches 125 + 13 = 138 of the 150 available on its side.
    const Vector2 at[5] = {{-120, -30}, {-50, 40}, {20, -20}, {80, 45}, {125, -40}};
    for (const Vector2& p : at) {
        auto& rt = kit.Centre("Dot", net, {26, 26}, p);
        kit.PictureOn(rt, ProceduralSprites::Circle(48), t.colors.clockRing);
        h.dots.push_back(&rt.gameObject().AddComponent<kavo::Dot>(h.random));
    }
    // Linked only now, since each dot needs the others to exist. Every link is entered at both
    // ends, seven in all; keep it so when adding one. The shortest way from the first dot to the
    // last is two links, through h.dots[2].
    h.dots[0]->SetConnectedDots({h.dots[1], h.dots[2]});
    h.dots[1]->SetConnectedDots({h.dots[0], h.dots[2], h.dots[3]});
    h.dots[2]->SetConnectedDots({h.dots[0], h.dots[1], h.dots[3], h.dots[4]});
    h.dots[3]->SetConnectedDots({h.dots[1], h.dots[2], h.dots[4]});
    h.dots[4]->SetConnectedDots({h.dots[2], h.dots[3]});
    net.gameObject().AddComponent<PulseTimer>(*h.dots[0], h.settings, h.random);

    // Blocks that swap.
    auto& blocks = kit.Node("Blocks", &effects);
    blocks.gameObject().AddComponent<LayoutElement>().SetPreferredSize(200, 150);
    std::vector<Image*> on, off;
    for (int i = 0; i < 6; ++i) {
        // Two rows of three: steps of 64 with blocks of 56 leave gaps of 8. Block 4, for example,
        // has column 4 % 3 = 1 and lands at x 0, y -32.
        auto& rt = kit.Centre("Block", blocks, {56, 56},
                              {-64.0f + 64.0f * static_cast<float>(i % 3), i < 3 ? 32.0f : -32.0f});
        Image& img = kit.PictureOn(rt, ProceduralSprites::RoundedRect(12), t.colors.buttonBorder,
                                   Image::Type::Sliced);
        // Blocks 1 and 5 start hidden, the top middle and the bottom right. The next line sorts by
        // this flag, so it must be set first: four blocks go to on and two to off.
        img.SetEnabled(i != 1 && i != 5);
        (img.enabled() ? on : off).push_back(&img);
    }
    h.blocks =
        &blocks.gameObject().AddComponent<kavo::BlockStack>(on, off, Vector2{0.7f, 1.6f}, h.random);

    // A token that bobs.
    auto& slot = kit.Node("Bob", &effects);
    slot.gameObject().AddComponent<LayoutElement>().SetPreferredSize(120, 150);
    // The row lays out the slot, while the moving coin is a child inside it, so the motion and the
    // row's layout don't set the same position.
    auto& coin = kit.Centre("Coin", slot, {96, 96});
    kit.PictureOn(coin, ProceduralSprites::Circle(128), t.colors.accent);
    kit.TextOn(kit.Fill("K", coin), "K", 56, FontFace::Bold, Color::FromHex(0x8A5A00));
    coin.gameObject().AddComponent<kavo::Move>(Vector2{0, 1.8f}, Vector2{0, 16});
}

void BuildDrawer(UIBuilder& kit, RectTransform& root, WidgetHandles& h) {
    const Theme& t = h.theme;
    // The drawer hangs from the bottom edge by its top: closed, only its header shows.
    auto& holder = kit.Place("DrawerHolder", root, {0.5f, 0}, {1080, 0}, {0, 0});
    auto& drawer = kit.Centre("Drawer", holder, {1080, 560});
    // With the pivot at its top and a holder of no height, the drawer starts with its upper edge
    // on the bottom edge of the root and all 560 below it.
    drawer.SetPivot({0.5f, 1});
    // Opaque: the page under an open drawer must not show through it.
    kit.PictureOn(drawer, ProceduralSprites::RoundedRect(Radius(t.radii.card)),
                  t.colors.card.WithAlpha(1.0f), Image::Type::Sliced)
        .SetRaycastTarget(true);
    kit.PictureOn(kit.Fill("Edge", drawer),
                  ProceduralSprites::RoundedOutline(Radius(t.radii.card), Radius(t.radii.outline)),
                  t.colors.cardBorder, Image::Type::Sliced);
    drawer.gameObject().AddComponent<kavo::SlideDrag>();
    // The offset of half its height puts the strip's top flush with the drawer's: the centre lies
    // 65 down and the strip reaches 65 either way.
    auto& header =
        kit.Place("Header", drawer, {0.5f, 1}, {1080, kDrawerHeader}, {0, -kDrawerHeader / 2});
    kit.PictureOn(kit.Place("Grip", header, {0.5f, 1}, {120, 10}, {0, -22}),
                  ProceduralSprites::RoundedRect(5), t.colors.mutedText, Image::Type::Sliced);
    h.drawerHeader = &kit.Button(header, {.name = "HeaderButton",
                                          .term = "widget_drawer_title",
                                          .kind = ButtonKind::Plain,
                                          .size = {1080, kDrawerHeader}});
    // Makes the button follow the header's size, so the whole strip can be tapped.
    RectTransform::Of(h.drawerHeader->gameObject()).Stretch();
    // The top inset of 140 clears the header's 130 with 10 to spare, which leaves 560 - 140 - 48 =
    // 372 for the text and the effects.
    auto& body = kit.Fill("Body", drawer, 48, 48, 48, 140);
    auto& col = kit.Column(body, {.name = "BodyColumn", .spacing = 24});
    kit.Label(col, "widget_drawer_body", {.color = t.colors.mutedText});
    BuildEffects(kit, col, h);
    h.drawer = &drawer.gameObject().AddComponent<kavo::SlideVertical>(true, &header);
    // The panel is the whole page, not the drawer or its holder, which has no height to measure
    // against.
    h.drawer->SetPanelRect(&root);
    h.drawer->Initialize(h.settings);
    kavo::SlideVertical* slide = h.drawer;
    h.drawerHeader->onClick().Subscribe([slide] { slide->ButtonPressedHeader(); });
}

}  // namespace

// Expects h with its theme and settings filled in and its lists of menu rows, tabs and dots empty:
// the builders append to them and then pick entries by position. The builder kit is gone on
// return, so no click handler may capture it.
void BuildWidgetsPage(Scene& scene, UIRoot& ui, WidgetHandles& h) {
    UIBuilder kit(scene, h.theme);
    auto& root = kit.Node("Widgets", nullptr);
    h.canvas = &root.gameObject().AddComponent<Canvas>(ui);
    h.canvas->SetSortingOrder(1);
    root.gameObject().AddComponent<GraphicRaycaster>();
    kit.PictureOn(kit.Fill("Ground", root), nullptr, Color::White())
        .SetGradient(h.theme.colors.groundBottom, h.theme.colors.groundTop);

    // Everything but the ground keeps clear of a display cutout.
    auto& safe = kit.Fill("Safe", root, 0, kDrawerHeader, 0, 0);  // above the drawer's header
    h.inset = &safe.gameObject().AddComponent<kavo::CutoutResize>(h.cutout, false);
    auto& page = kit.Column(safe, {.name = "Page", .spacing = 28, .padding = 48});
    BuildHeader(kit, page, h);
    BuildButtons(kit, page, h);
    BuildFields(kit, page, h);
    BuildPages(kit, page, h);
    BuildList(kit, page, h);
    // A child of the root and not of the safe area, so it hangs from the real bottom edge, in the
    // strip the safe area leaves free for its header.
    BuildDrawer(kit, root, h);

    // A stand-in keyboard that rises from the bottom edge; the page keeps the password field
    // above it.
    auto& keys = kit.Place("Keyboard", root, {0.5f, 0}, {1080, 620}, {0, -620});
    // The pivot at the bottom and the offset of -620 put the panel's top exactly on the root's
    // bottom edge, so it starts just out of sight.
    keys.SetPivot({0.5f, 0});
    // Takes touches, so a tap between the keys doesn't reach the page behind.
    kit.PictureOn(keys, nullptr, Color::FromHex(0x0B0820, 0.97f)).SetRaycastTarget(true);
    // The keys fill the panel almost evenly: the last column ends at 18 + 945 + 94 = 1057 of 1080,
    // the last row at 40 + 420 + 120 = 580 of 620.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 10; ++c) {
            kit.PictureOn(kit.At("Key", keys, 18.0f + 105.0f * static_cast<float>(c),
                                 40.0f + 140.0f * static_cast<float>(r), 94, 120),
                          ProceduralSprites::RoundedRect(14), h.theme.colors.buttonFill,
                          Image::Type::Sliced);
        }
    }
    // Passes the height as a share, about 0.323. The 620 here, in the panel's size and in its
    // offset must change together.
    h.keyboard =
        &keys.gameObject().AddComponent<kavo::KeyboardDummy>(keys, 620.0f / 1920.0f, false);
    kavo::KeyboardDummy* keyboard = h.keyboard;
    h.keyboardButton->onClick().Subscribe([keyboard] { keyboard->Toggle(); });
    // Comes after BuildFields and the keyboard, because it takes references to both. The order of
    // the list matters to the index set below.
    h.keyboardSlide = &page.gameObject().AddComponent<kavo::KeyboardSlide>(
        h.settings, *h.keyboard, page,
        std::vector<RectTransform*>{&RectTransform::Of(h.email->gameObject()),
                                    &RectTransform::Of(h.password->gameObject())});
    // Index 1 is the password field, the second entry of the list above.
    h.keyboardSlide->SetTargetIndex(1);
    // Done last, once everything is attached; the page stays hidden until its root is made active.
    root.gameObject().SetActive(false);
}

}  // namespace gallery
