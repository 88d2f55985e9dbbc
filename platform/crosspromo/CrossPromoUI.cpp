/*
 * Builds the two cross-promotion windows and decides which one opens. MakeShell makes what they
 * share, an underlay and a sliding banner, and BuildSingle and BuildMulti add their contents and
 * the window component. Build then links both to the inventory, whose updates reach them through
 * OnInventoryUpdatedEvent. At run time Open picks a window in turn, and the platform's open and
 * closed calls mute and unmute whatever is showing.
 */
#include "platform/crosspromo/CrossPromoUI.h"

#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "platform/crosspromo/CrossPromoBanner.h"
#include "platform/crosspromo/CrossPromoUnderlay.h"
#include "platform/crosspromo/WindowMulti.h"
#include "platform/crosspromo/WindowSingle.h"

namespace kavo {

namespace {

// Material icons.
constexpr const char* kExpandLess = "\xEE\x97\x8E";
constexpr const char* kExpandMore = "\xEE\x97\x8F";

// Above the bottom edge: the banners stay below the game-over card's button.
constexpr float kBottomGap = 24.0f;
// With the card's padding of 24 above and below, 252 units remain, enough for the icon of 220 and
// for the texts of 90 + 8 + 110 = 208.
constexpr float kSingleHeight = 300.0f;

// Carries the parts of one window from MakeShell to its builder. The pointers own nothing: the
// objects belong to the scene. The underlay's image and handler sit on the same object, as do the
// banner's transform and component.
struct Shell {
    engine::RectTransform* window = nullptr;
    engine::Image* underlay = nullptr;
    CrossPromoUnderlay* underlayHandler = nullptr;
    engine::RectTransform* banner = nullptr;
    CrossPromoBanner* bannerComponent = nullptr;
};

// A full-screen window: the touch-catching underlay, and the banner at the bottom.
Shell MakeShell(engine::UIBuilder& kit, engine::RectTransform& parent, const std::string& name,
                float height, const engine::AnimationCurve& curve) {
    Shell s;
    s.window = &kit.Fill(name, parent);
    auto& underlay = kit.Fill("Underlay", *s.window);
    // Fully transparent, yet a raycast target, so it catches the touches beside the banner without
    // being seen.
    s.underlay = &kit.PictureOn(underlay, nullptr, engine::Color::Black().WithAlpha(0.0f));
    s.underlay->SetRaycastTarget(true);
    s.underlayHandler = &underlay.gameObject().AddComponent<CrossPromoUnderlay>();
    const float margin = kit.theme().spacing.margin;
    s.banner = &kit.Node("Banner", s.window);
    // Anchored to both bottom corners, the banner takes its width from the parent: 1080 wide with
    // a margin of 40 leaves 1000. The bottom pivot makes it grow upwards and is what
    // CrossPromoBanner's closed position relies on.
    s.banner->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    s.banner->SetPivot({0.5f, 0.0f});
    s.banner->SetSizeDelta({-2.0f * margin, height});
    s.banner->SetAnchoredPosition({0.0f, kBottomGap});
    // Added only after the banner has been placed, since the component's Awake reads the open
    // position from the transform.
    s.bannerComponent = &s.banner->gameObject().AddComponent<CrossPromoBanner>(curve);
    auto& card = kit.Card(*s.banner, {.name = "Card", .padding = 24.0f, .spacing = 24.0f});
    // Registers the card's surface with the banner, so that SetInteractable switches its touches
    // on and off.
    if (auto* surface = card.gameObject().FindChild("Surface"))
        if (auto* image = surface->GetComponent<engine::Image>())
            s.bannerComponent->AddRaycastTarget(*image);
    return s;
}

WindowSingle& BuildSingle(engine::UIBuilder& kit, engine::RectTransform& parent,
                          const engine::AnimationCurve& curve, const CrossPromoLinks& links) {
    Shell s = MakeShell(kit, parent, "WindowSingle", kSingleHeight, curve);
    // Found by the name MakeShell gives the card; the result is dereferenced directly, so the two
    // names must change together.
    auto& card = *s.banner->gameObject().FindChild("Card")->GetComponent<engine::RectTransform>();
    auto& row = kit.Row(
        card, {.name = "Content", .spacing = 32.0f, .expandChildren = false, .flexible = 1});
    WindowSingle::View v;
    v.icon = &kit.Picture(row, {.name = "Icon", .size = {220.0f, 220.0f}, .preserveAspect = true});
    // A long subtitle wraps in the room between the icon and the button; it never pushes the
    // button narrower.
    auto& texts = kit.Column(row, {.name = "Texts",
                                   .spacing = 8.0f,
                                   .align = engine::TextAnchor::MiddleLeft,
                                   .size = {300.0f, -1.0f},
                                   .flexible = 1});
    v.title = &kit.Value(texts, "",
                         {.name = "Title",
                          .style = engine::Theme::TextStyle::Heading,
                          .align = engine::TextAnchor::MiddleLeft,
                          .size = {-1.0f, 90.0f}});
    v.subtitle = &kit.Value(texts, "",
                            {.name = "Subtitle",
                             .style = engine::Theme::TextStyle::Caption,
                             .align = engine::TextAnchor::UpperLeft,
                             .size = {-1.0f, 110.0f}});
    v.install = &kit.Button(row, {.name = "Install",
                                  .term = "cp_install",
                                  .kind = engine::ButtonKind::Secondary,
                                  .size = {320.0f, 120.0f}});
    // One word: it shrinks to fit rather than breaking in two.
    if (engine::Text* label = engine::UIBuilder::ButtonLabel(*v.install))
        label->SetWrap(false);
    v.underlay = s.underlayHandler;
    // Comes last because the view holds plain pointers to the parts, which must exist by then.
    auto& window = s.window->gameObject().AddComponent<WindowSingle>(*s.bannerComponent, links, v);
    return window;
}

WindowMulti& BuildMulti(engine::UIBuilder& kit, engine::RectTransform& parent,
                        const engine::AnimationCurve& curve, const CrossPromoLinks& links) {
    // The same settings size the banner here and go to the window component below, so both reckon
    // with equal heights.
    const WindowMulti::Settings settings;
    // The collapsed height: header, one row and the bottom padding. With 100, 200 and 20, for
    // instance, the banner would be 320 high.
    Shell s = MakeShell(kit, parent, "WindowMulti",
                        settings.headerHeight + settings.rowHeight + settings.bottomPadding, curve);
    const float pad = 24.0f;
    auto& header = kit.Node("Header", s.banner);
    // Fixed to the banner's top edge, the header rises with it when the banner grows.
    header.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    header.SetPivot({0.5f, 1.0f});
    header.SetSizeDelta({-2.0f * pad, settings.headerHeight});
    header.SetAnchoredPosition({0.0f, -8.0f});
    auto& row = kit.Row(header, {.name = "Row", .spacing = 16.0f});
    kit.Label(row, "cp_more_games",
              {.name = "Title",
               .style = engine::Theme::TextStyle::Heading,
               .align = engine::TextAnchor::MiddleLeft,
               .size = {-1.0f, 100.0f},
               .flexible = 1});
    WindowMulti::View v;
    v.banner = s.banner;
    v.expand = &kit.Button(row, {.name = "Expand",
                                 .icon = kExpandLess,
                                 .kind = engine::ButtonKind::Plain,
                                 .size = {120.0f, 100.0f}});
    v.collapse = &kit.Button(row, {.name = "Collapse",
                                   .icon = kExpandMore,
                                   .kind = engine::ButtonKind::Plain,
                                   .size = {120.0f, 100.0f}});
    // The rows fill the banner below its header; the banner grows upwards to show more.
    v.rowsArea =
        &kit.Fill("Rows", *s.banner, pad, settings.bottomPadding, pad, settings.headerHeight);
    // Clips the rows that reach beyond the area while the content is taller than it.
    v.rowsArea->gameObject().AddComponent<engine::RectMask>();
    // An invisible picture on the area itself, so that touches between the rows have something to
    // hit.
    v.slideDrag = &kit.PictureOn(*v.rowsArea, nullptr, engine::Color(0, 0, 0, 0));
    v.slideDrag->SetRaycastTarget(true);
    v.content = &kit.Node("Content", v.rowsArea);
    // Anchored and pivoted at the top, the content keeps its first row in place and extends
    // downwards as its height grows. It starts one row high and always as wide as the area.
    v.content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    v.content->SetPivot({0.5f, 1.0f});
    v.content->SetSizeDelta({0.0f, settings.rowHeight});
    v.scrollRect = &v.rowsArea->gameObject().AddComponent<engine::ScrollRect>();
    v.scrollRect->SetContent(v.content);
    v.scrollRect->SetViewport(v.rowsArea);
    v.scrollRect->SetDirections(false, true);
    v.scrollRect->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    v.underlayImage = s.underlay;
    v.underlay = s.underlayHandler;
    // This picture catches touches as well, so it has to be muted together with the card's
    // surface.
    s.bannerComponent->AddRaycastTarget(*v.slideDrag);
    return s.window->gameObject().AddComponent<WindowMulti>(*s.bannerComponent, links, v,
                                                            kit.theme(), settings);
}

}  // namespace

CrossPromoUI& CrossPromoUI::Build(engine::UIBuilder& kit, engine::RectTransform& parent,
                                  CrossPromoInventory& inventory,
                                  const engine::AnimationCurve& slideCurve, CrossPromoLinks links) {
    auto& root = kit.Fill("CrossPromo", parent);
    WindowMulti& multi = BuildMulti(kit, root, slideCurve, links);
    WindowSingle& single = BuildSingle(kit, root, slideCurve, links);
    auto& ui = root.gameObject().AddComponent<CrossPromoUI>(inventory, multi, single);
    // The first of the controller and the system manager to start initialises the inventory,
    // which resets its listeners: so before listening.
    inventory.Initialize(ui);
    // The listener holds a reference to the component, so the token is kept for OnDestroy to end
    // the subscription before that reference dangles.
    ui._listening = inventory.InventoryUpdatedEventHandler.Subscribe(
        [&ui](const CrossPromoInventory::Items& items) { ui.OnInventoryUpdatedEvent(items); });
    // The subscription reports later updates only. Items that the inventory already held, or that
    // Initialize has just refreshed, must be fetched once by hand.
    ui.OnInventoryUpdatedEvent(inventory.GetItems());
    multi.gameObject().SetActive(false);
    single.gameObject().SetActive(false);
    return ui;
}

CrossPromoUI::CrossPromoUI(CrossPromoInventory& inventory, WindowMulti& multi, WindowSingle& single)
    : _inventory(inventory), _windowMulti(multi), _windowSingle(single) {}

// The inventory outlives this component and would otherwise go on calling into a destroyed object.
void CrossPromoUI::OnDestroy() {
    _inventory.InventoryUpdatedEventHandler.Unsubscribe(_listening);
}

// Remembers whether there is anything to show, for Open to test. An empty list prevents the next
// opening; this method does not close a window that is already showing.
void CrossPromoUI::OnInventoryUpdatedEvent(const CrossPromoInventory::Items& items) {
    _hasItems = !items.empty();
    _windowMulti.SetItems(items);
    _windowSingle.SetItems(items);
}

void CrossPromoUI::Open(std::function<void()> onCrossPromoClosed) {
    // Returning here drops the callback without calling it, so a caller must not wait for it when
    // nothing opens.
    if (IsOpen() || !_hasItems)
        return;
    // _isMulti tells whether the last turn went to the multi window. It starts false, so the first
    // opening takes the multi window and sets it, and the second takes the single one and clears
    // it. The cast gives both branches a common type.
    CrossPromoWindow& window =
        _isMulti ? static_cast<CrossPromoWindow&>(_windowSingle) : _windowMulti;
    // Flipped only past the test above, so a call that opens nothing does not cost a window its
    // turn.
    _isMulti = !_isMulti;
    // A game can end while the platform's panels are over it: the banner then waits muted.
    window.SetInteractable(!_platformOpen);
    window.Open(std::move(onCrossPromoClosed));
}

// Asks the windows rather than keeping a flag, so one opened directly through Multi() or Single()
// counts too.
bool CrossPromoUI::IsOpen() const {
    return _windowMulti.IsOpen() || _windowSingle.IsOpen();
}

void CrossPromoUI::Close() {
    if (!IsOpen())
        return;
    // Both are told to close: _isMulti only records the last turn and cannot say which window is
    // showing.
    _windowMulti.Close();
    _windowSingle.Close();
}

void CrossPromoUI::OnPlatformOpen() {
    // Recorded even with no window open, so that an opening while the panels are up starts muted.
    _platformOpen = true;
    if (IsOpen()) {
        _windowMulti.SetInteractable(false);
        _windowSingle.SetInteractable(false);
    }
}

void CrossPromoUI::OnPlatformClosed() {
    _platformOpen = false;
    // With nothing open there is nothing to unmute: the next Open sets the touches from the flag.
    if (IsOpen()) {
        _windowMulti.SetInteractable(true);
        _windowSingle.SetInteractable(true);
    }
}

}  // namespace kavo
