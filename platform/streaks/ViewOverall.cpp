/*
 * Shows streaks as a grid, one column per app and one row per day, and lets each column's fill
 * grow on screen. Build makes the fixed tree once, initialises the inventory, subscribes to it and
 * draws the current items. Each update then throws away the labels, icons and columns and makes
 * them anew from what StreaksLayout answers. Update moves the drawn heights toward their targets
 * frame by frame, and relies on the columns and the heights being two lists of the same length and
 * order.
 */
#include "platform/streaks/ViewOverall.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "platform/streaks/StreaksLayout.h"
#include "platform/streaks/StreaksSettings.h"

namespace kavo {

ViewOverall& ViewOverall::Build(engine::UIBuilder& kit, engine::RectTransform& parent,
                                StreaksInventory& inventory, const StreaksSettings& settings,
                                std::string assetFolder) {
    auto& root = kit.Column(parent, {.name = "ViewOverall", .flexible = 1});
    auto& view = root.gameObject().AddComponent<ViewOverall>(inventory, settings, kit.theme(),
                                                             std::move(assetFolder));
    // The apps' header, lined up with the columns below it (past the day labels' width).
    view._view.apps = &kit.Row(root, {.name = "Apps", .align = engine::TextAnchor::MiddleLeft});
    // Transparent and as wide as the day labels, so that the first icon starts where the first
    // column does.
    kit.Picture(*view._view.apps,
                {.name = "Corner", .color = engine::Color(0, 0, 0, 0), .size = {kDayWidth, 1.0f}});
    // The grid scrolls under the header: days run down, apps across.
    auto& viewport = kit.Column(root, {.name = "Viewport", .flexible = 1});
    viewport.gameObject().AddComponent<engine::RectMask>();
    // An invisible picture that takes raycasts, so that a drag starting between the columns still
    // reaches the scroll view.
    kit.PictureOn(viewport, nullptr, engine::Color(0, 0, 0, 0)).SetRaycastTarget(true);
    auto& grid = kit.Node("Grid", &viewport);
    // The viewport is a layout column itself, which would otherwise place and size the grid
    // against the scrolling.
    grid.gameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    // Stretched along the viewport's top edge with the pivot at its own top: the height set on an
    // update extends downward, and position 0 brings day 1 into sight.
    grid.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    grid.SetPivot({0.5f, 1.0f});
    grid.SetSizeDelta({0.0f, 0.0f});
    auto& row = kit.Row(grid, {.name = "Row", .align = engine::TextAnchor::UpperLeft});
    view._view.grid = &grid;
    view._view.days = &kit.Column(row, {.name = "Days", .spacing = 0, .size = {kDayWidth, -1.0f}});
    view._view.columns = &kit.Row(row, {.name = "Columns", .align = engine::TextAnchor::UpperLeft});
    view._scrollRect = &viewport.gameObject().AddComponent<engine::ScrollRect>();
    view._scrollRect->SetContent(&grid);
    view._scrollRect->SetViewport(&viewport);
    view._scrollRect->SetDirections(false, true);
    view._scrollRect->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    // The first of the views and the REST client to start initialises the inventory, which
    // resets its listeners: so before listening.
    inventory.Initialize(view);
    // The handler holds a reference to the view, so the token is kept for OnDestroy to end the
    // subscription with.
    view._listening = inventory.InventoryUpdatedEventHandler.Subscribe(
        [&view](const StreaksInventory::Items& items) { view.OnStreaksUpdatedEvent(items); });
    view.OnStreaksUpdatedEvent(inventory.GetItems());
    return view;
}

// The theme and the folder are kept as copies, since every update makes its own UIBuilder from
// them after the one given to Build may be gone.
ViewOverall::ViewOverall(StreaksInventory& inventory, const StreaksSettings& settings,
                         const engine::Theme& theme, std::string assetFolder)
    : _inventory(inventory),
      _settings(settings),
      _theme(theme),
      _assetFolder(std::move(assetFolder)) {}

void ViewOverall::OnDestroy() {
    _inventory.InventoryUpdatedEventHandler.Unsubscribe(_listening);
}

// Destroys only what an update made; the header's corner, the grid and its rows stay. A column's
// fill, glow and rewards hang under its root and go with it. The lists are emptied too, so that
// Update does not reach for a destroyed fill.
void ViewOverall::Dispose() {
    for (engine::Text* day : _view.madeDays)
        scene().Destroy(day->gameObject());
    for (engine::Image* app : _view.madeApps)
        scene().Destroy(app->gameObject());
    for (const Column& column : _view.made)
        scene().Destroy(column.root->gameObject());
    _view.madeDays.clear();
    _view.madeApps.clear();
    _view.made.clear();
    _drawn.clear();
}

void ViewOverall::OnStreaksUpdatedEvent(const StreaksInventory::Items& items) {
    _shown = StreaksLayout::ValidateOverall(items, _settings.OverallMinGames);
    Dispose();
    engine::UIBuilder kit(scene(), _theme, _assetFolder);
    // Sets both the number of labels and, further down, the height of the grid: 7 days give 7 *
    // 215 = 1505.
    const int days = StreaksLayout::NumDays(_shown, _settings.OverallMinDays);
    for (int day = 1; day <= days; ++day) {
        _view.madeDays.push_back(&kit.Value(*_view.days, std::to_string(day),
                                            {.name = "Day" + std::to_string(day),
                                             .style = engine::Theme::TextStyle::Caption,
                                             .size = {kDayWidth, StreaksLayout::DAY_HEIGHT}}));
    }
    for (size_t i = 0; i < _shown.size(); ++i) {
        const StreaksInventory::Item& item = _shown[i];
        const bool empty = item.IsEmpty;
        engine::Image& app = kit.Picture(
            *_view.apps, {.name = "App" + std::to_string(i + 1),
                          .sprite = empty ? kit.Art(_settings.SpriteEmptyApp) : item.Sprite,
                          .color = empty ? _settings.ColorEmptyAppIcon : engine::Color::White(),
                          .size = {kColumnWidth, 160.0f},
                          .preserveAspect = true});
        // An empty slot says which game it stands for; an app's icon says it by itself.
        if (empty) {
            kit.Label(app.rectTransform(), "streaks_game",
                      {.name = "AppLabel", .style = engine::Theme::TextStyle::Caption})
                .SetArguments({std::to_string(i + 1)});
        }
        _view.madeApps.push_back(&app);

        const StreaksLayout::OverallColumn layout =
            StreaksLayout::Column(item, _settings.OverallMinDays);
        Column c;
        c.root = &kit.Column(*_view.columns, {.name = "Column" + std::to_string(i + 1),
                                              .spacing = 0,
                                              .size = {kColumnWidth, -1.0f}});
        // The fill covers the days played, from day 1 at the top; the rewards of the days
        // still to come follow below it.
        c.fill = &kit.Picture(*c.root, {.name = "Fill",
                                        .color = _settings.AppColor(item.AppIndex),
                                        .size = {-1.0f, layout.layoutHeight},
                                        .type = engine::Image::Type::Filled});
        // Vertical and reversed, so that the fill grows down from day 1. It starts at 0 and Update
        // raises it.
        c.fill->SetFillMethod(engine::Image::FillMethod::Vertical);
        c.fill->SetFillReversed(true);
        c.fill->SetFillAmount(0.0f);
        for (int32_t reward : layout.rewards) {
            c.rewards.push_back(&kit.Value(*c.root, std::to_string(reward),
                                           {.name = "Reward",
                                            .style = engine::Theme::TextStyle::Body,
                                            .color = _theme.colors.accent,
                                            .size = {-1.0f, StreaksLayout::DAY_HEIGHT}}));
        }
        c.layoutFill = c.fill->gameObject().GetComponent<engine::LayoutElement>();
        c.targetHeightFill = layout.targetHeight;
        if (item.IsClaimed) {
            kit.PictureOn(kit.Fill("Glow", c.fill->rectTransform()),
                          engine::ProceduralSprites::Glow(64), _settings.MaterialGlow);
        }
        // Both lists get their entry in the same pass, as Update uses one index for both. The
        // height starts at 0, so every update replays the growth, even for an unchanged streak.
        _view.made.push_back(c);
        _drawn.push_back(0.0f);
    }
    // The grid is as tall as its days; it starts scrolled to the first day.
    if (_view.grid != nullptr)
        _view.grid->SetSizeDelta({0.0f, static_cast<float>(days) * StreaksLayout::DAY_HEIGHT});
    // Scrolling still under way is stopped first, or it could carry the grid away from the first
    // day again.
    if (_scrollRect != nullptr)
        _scrollRect->StopMovement();
    if (_view.grid != nullptr)
        _view.grid->SetAnchoredPosition({0.0f, 0.0f});
}

// An index past the last column gives 0.
float ViewOverall::DrawnHeight(size_t column) const {
    return column < _drawn.size() ? _drawn[column] : 0.0f;
}

void ViewOverall::Update() {
    // At a speed of 600 and a frame of 0.02 s the step is 12. A target of 430 is then reached in
    // the 36th frame, where the minimum holds the height at 430 instead of 432.
    const float step = _settings.FillSpeed * static_cast<float>(Time().deltaTime);
    for (size_t i = 0; i < _view.made.size(); ++i) {
        _drawn[i] = std::min(_view.made[i].targetHeightFill, _drawn[i] + step);
        // The fill amount is a share of the picture's full height: 215 drawn of 430 gives 0.5. A
        // missing layout element or a height of 0 gives 0, which avoids dividing by zero.
        const float full = _view.made[i].layoutFill != nullptr
                               ? _view.made[i].layoutFill->preferredHeight()
                               : 0.0f;
        _view.made[i].fill->SetFillAmount(full > 0.0f ? _drawn[i] / full : 0.0f);
    }
}

}  // namespace kavo
