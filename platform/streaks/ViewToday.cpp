/*
 * Shows the streaks as they stand today: a column per app, claimed or not, and a timeline of
 * earlier claims with their total. Build makes the fixed parts once, initialises the inventory,
 * subscribes to it and draws the current items. On each update the items are validated, the made
 * columns are destroyed, and SetColumns and then SetPrevious make new ones. The total label is the
 * one fixed part that travels: SetPrevious may hang it under a made column, and Dispose brings it
 * back.
 */
#include "platform/streaks/ViewToday.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "platform/streaks/StreaksLayout.h"
#include "platform/streaks/StreaksSettings.h"

namespace kavo {

namespace {

// The fill colour halfway to opaque black: the outline of a claimed day.
engine::Color HalfwayToBlack(engine::Color c) {
    // The colour channels are halved and alpha moves halfway to 1: a red of 0.8 becomes 0.4, an
    // alpha of 0.5 becomes 0.75.
    return engine::Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a + (1.0f - c.a) * 0.5f);
}

}  // namespace

ViewToday& ViewToday::Build(engine::UIBuilder& kit, engine::RectTransform& parent,
                            StreaksInventory& inventory, const StreaksSettings& settings,
                            std::string assetFolder) {
    auto& root = kit.Column(parent, {.name = "ViewToday", .flexible = 1});
    auto& view = root.gameObject().AddComponent<ViewToday>(inventory, settings, kit.theme(),
                                                           std::move(assetFolder));
    view._view.columns =
        &kit.Row(root, {.name = "Columns", .align = engine::TextAnchor::MiddleCenter});
    // This is only a first width; SetPrevious sets it again for the number of columns shown.
    view._view.line = &kit.Picture(root, {.name = "Line",
                                          .color = kit.theme().colors.mutedText,
                                          .size = {kPreviousWidth + 160.0f, 6.0f}});
    view._view.previous = &kit.Row(root, {.name = "Previous", .spacing = 0});
    view._view.firstPrevious =
        &kit.Picture(*view._view.previous, {.name = "PreviousFirst",
                                            .sprite = engine::ProceduralSprites::RoundedRect(24),
                                            .size = {kPreviousWidth, 120.0f},
                                            .type = engine::Image::Type::Sliced});
    view._view.totalLength =
        &kit.Value(view._view.firstPrevious->rectTransform(), "0",
                   {.name = "TotalLength", .style = engine::Theme::TextStyle::Heading});
    // The first of the views and the REST client to start initialises the inventory, which
    // resets its listeners: so before listening.
    inventory.Initialize(view);
    // The handler refers to the view itself and must not outlive it: OnDestroy unsubscribes by
    // this token.
    view._listening = inventory.InventoryUpdatedEventHandler.Subscribe(
        [&view](const StreaksInventory::Items& items) { view.OnStreaksUpdatedEvent(items); });
    // The subscription brings later updates only, so the items already held are drawn here.
    view.OnStreaksUpdatedEvent(inventory.GetItems());
    return view;
}

ViewToday::ViewToday(StreaksInventory& inventory, const StreaksSettings& settings,
                     const engine::Theme& theme, std::string assetFolder)
    : _inventory(inventory),
      _settings(settings),
      _theme(theme),
      _assetFolder(std::move(assetFolder)) {}

void ViewToday::OnDestroy() {
    _inventory.InventoryUpdatedEventHandler.Unsubscribe(_listening);
}

// SetColumns has to run before SetPrevious, which looks for a claimed item in _shown and hangs the
// total under the made column of the same index.
void ViewToday::OnStreaksUpdatedEvent(const StreaksInventory::Items& items) {
    _shown = StreaksLayout::ValidateToday(items, _settings.TodayMinGames);
    Dispose();
    SetColumns();
    SetPrevious();
}

// A label left under a made column would be destroyed with it, and SetPrevious would then use a
// dangling pointer. On the first call the lists are empty and the label is already in its place.
void ViewToday::Dispose() {
    // The total label goes back under the fixed first history column before the made ones go.
    _view.totalLength->gameObject().SetParent(&_view.firstPrevious->gameObject());
    for (const Column& column : _view.made)
        scene().Destroy(column.root->gameObject());
    for (engine::Image* previous : _view.madePrevious)
        scene().Destroy(previous->gameObject());
    _view.made.clear();
    _view.madePrevious.clear();
}

// A null outline is for the history columns, which have a fill only. The colour comes through
// AppColor, so an index past the list wraps round.
void ViewToday::ClaimedLook(engine::Image& fill, engine::Image* outline, int32_t appIndex) const {
    const engine::Color colour = _settings.AppColor(appIndex);
    fill.SetColor(colour);
    if (outline != nullptr)
        outline->SetColor(HalfwayToBlack(colour));
}

// Every column gets the parts for both states, and the item's flags then switch on those that fit,
// so the pointers kept for a column are all set whatever its state.
void ViewToday::SetColumns() {
    engine::UIBuilder kit(scene(), _theme, _assetFolder);
    for (size_t i = 0; i < _shown.size(); ++i) {
        const StreaksInventory::Item& item = _shown[i];
        Column c;
        c.root = &kit.Column(*_view.columns,
                             {.name = "Column" + std::to_string(i + 1), .size = {200.0f, -1.0f}});
        c.outline = &kit.Picture(*c.root, {.name = "Outline",
                                           .sprite = engine::ProceduralSprites::RoundedRect(32),
                                           .size = {-1.0f, 240.0f},
                                           .type = engine::Image::Type::Sliced});
        // The outline is a whole picture behind the fill; the fill's inset of 8 on each side
        // leaves a rim of it showing.
        c.fill = &kit.PictureOn(kit.Fill("Fill", c.outline->rectTransform(), 8, 8, 8, 8),
                                engine::ProceduralSprites::RoundedRect(28), engine::Color::White(),
                                engine::Image::Type::Sliced);
        c.glow = &kit.PictureOn(kit.Fill("Glow", c.fill->rectTransform()),
                                engine::ProceduralSprites::Glow(64), _settings.MaterialGlow)
                      .gameObject();
        const bool empty = item.IsEmpty;
        c.icon = &kit.Picture(
            *c.root, {.name = "App",
                      .sprite = empty ? kit.Art(_settings.SpriteEmptyApp) : item.Sprite,
                      .color = empty ? _settings.ColorEmptyAppIcon : engine::Color::White(),
                      .size = {160.0f, 160.0f},
                      .preserveAspect = true});
        // Numbered from 1 by position, so an empty second slot reads 2. For a real app the label
        // is made as well but stays hidden.
        c.app = &kit.Label(c.icon->rectTransform(), "streaks_game",
                           {.name = "AppLabel", .style = engine::Theme::TextStyle::Caption});
        c.app->SetArguments({std::to_string(i + 1)});
        c.app->gameObject().SetActive(empty);
        auto& unclaimed = kit.Column(c.outline->rectTransform(), {.name = "Unclaimed"});
        c.unclaimed = &unclaimed.gameObject();
        // With 40 pending and next rewards of 20 and 30 the column shows 40; with nothing pending
        // it shows 20. An empty list has no front to read, so it counts as 0.
        const int32_t reward = item.HasPendingReward
                                   ? item.PendingRewardAmount
                                   : (item.NextRewards.empty() ? 0 : item.NextRewards.front());
        c.reward = &kit.Value(unclaimed, std::to_string(reward),
                              {.name = "Reward", .style = engine::Theme::TextStyle::Heading});
        c.claimed =
            &kit.PictureOn(kit.Centre("Claimed", c.outline->rectTransform(), {64, 64}, {0, 0}),
                           engine::ProceduralSprites::Circle(64), engine::Color::White())
                 .gameObject();
        c.unclaimed->SetActive(!item.IsClaimed);
        c.claimed->SetActive(item.IsClaimed);
        c.glow->SetActive(item.IsClaimed);
        if (item.IsClaimed) {
            ClaimedLook(*c.fill, c.outline, item.AppIndex);
        } else {
            c.fill->SetColor(_settings.ColorUnclaimedFill);
            c.outline->SetColor(_settings.ColorUnclaimedOutline);
        }
        _view.made.push_back(c);
    }
}

// A total of 0 hides the label, gives the fixed first history column the unclaimed colour and
// makes no further ones.
void ViewToday::SetPrevious() {
    engine::UIBuilder kit(scene(), _theme, _assetFolder);
    const int32_t total = StreaksLayout::TotalLength(_shown);
    _view.totalLength->SetText(std::to_string(total));
    _view.totalLength->gameObject().SetActive(total > 0);
    if (total <= 0) {
        _view.firstPrevious->SetColor(_settings.ColorUnclaimedFill);
    } else {
        // The total sits under the last claimed column, when there is one.
        for (size_t i = _view.made.size(); i-- > 0;) {
            // The loop walks back from the last column, so the first match is the last claimed
            // one: index 1 for claimed, claimed, unclaimed. Without a match the label stays under
            // the first history column, where Dispose put it.
            if (_shown[i].IsClaimed) {
                _view.totalLength->gameObject().SetParent(&_view.made[i].root->gameObject());
                break;
            }
        }
        // The first index only recolours the fixed column. Each further one gets a picture of its
        // own, noted in madePrevious so that the next Dispose can destroy it.
        const StreaksLayout::PreviousColumns previous =
            StreaksLayout::Previous(_shown, _settings.TodayMaxPreviousClaims);
        if (previous.first)
            ClaimedLook(*_view.firstPrevious, nullptr, *previous.first);
        for (int32_t appIndex : previous.more) {
            engine::Image& made =
                kit.Picture(*_view.previous, {.name = "Previous",
                                              .sprite = engine::ProceduralSprites::RoundedRect(24),
                                              .size = {kPreviousWidth, 120.0f},
                                              .type = engine::Image::Type::Sliced});
            ClaimedLook(made, nullptr, appIndex);
            _view.madePrevious.push_back(&made);
        }
    }
    // Done once the parent is settled, so that the label keeps no offset from an earlier one.
    _view.totalLength->rectTransform().SetAnchoredPosition({0, 0});
    // The timeline is as wide as the columns, and a little more.
    if (auto* element = _view.line->gameObject().GetComponent<engine::LayoutElement>())
        element->SetPreferredSize(kPreviousWidth * static_cast<float>(_shown.size()) + 160.0f,
                                  6.0f);
}

}  // namespace kavo
