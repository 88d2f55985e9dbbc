/*
 * Builds a grid of app buttons in code and drives the banner between its collapsed and expanded
 * heights. SetItems fills slots that AddRow made, and a press goes back through the slot's indices
 * to the stored store identifier. Expand and Collapse meet in UpdateState, which either applies
 * the end state at once or starts Animate. Both ways end in SetValues, which turns one number from
 * 0 to 1 into the dimming and the banner height, and _value keeps that number so that a new
 * animation can start from it.
 */
#include "platform/crosspromo/WindowMulti.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "platform/crosspromo/CrossPromoBanner.h"
#include "platform/crosspromo/CrossPromoUnderlay.h"

namespace kavo {

WindowMulti::WindowMulti(CrossPromoBanner& banner, CrossPromoLinks links, View view,
                         const engine::Theme& theme, Settings settings)
    : CrossPromoWindow(banner, std::move(links)), _view(view), _theme(theme), _settings(settings) {}

void WindowMulti::Awake() {
    // No tap action on the banner itself: its apps are the buttons.
    _banner.SetEventCallbacks([this] { OnClosed(); }, nullptr);
    if (_view.expand != nullptr)
        _view.expand->onClick().Subscribe([this] { Expand(false); });
    if (_view.collapse != nullptr)
        _view.collapse->onClick().Subscribe([this] { Collapse(false); });
    if (_view.underlay != nullptr)
        _view.underlay->SetOnTouchDown([this] { ButtonPressedUnderlay(); });
    // SetItems may already have built rows before this runs, so the first row is made only when
    // none exists.
    if (_rows.empty())
        AddRow();
    Collapse(true);
}

// Builds one row below the existing ones, with its app slots hidden until SetItems fills them. The
// returned reference holds only until _rows changes again, because growing the vector can move its
// elements.
WindowMulti::Row& WindowMulti::AddRow() {
    engine::UIBuilder kit(gameObject().scene(), _theme);
    const float h = _settings.rowHeight;
    auto& rowRt = kit.Node("Row" + std::to_string(_rows.size() + 1), _view.content);
    rowRt.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rowRt.SetPivot({0.5f, 1.0f});
    rowRt.SetSizeDelta({0.0f, h});
    // Rows stack downwards from the top of the content: with a height of 230 the third row, made
    // when two exist, sits at -460.
    rowRt.SetAnchoredPosition({0.0f, -h * static_cast<float>(_rows.size())});
    Row row;
    row.root = &rowRt;
    for (size_t i = 0; i < kAppsPerRow; ++i) {
        App& app = row.apps[i];
        // Centres each slot in an equal share of the width: with four apps the anchors are 0.125,
        // 0.375, 0.625 and 0.875.
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(kAppsPerRow);
        app.root = &kit.Place("App" + std::to_string(i + 1), rowRt, {x, 0.5f}, {220.0f, h}, {});
        auto& iconRt = kit.Place("Icon", *app.root, {0.5f, 1.0f}, {130.0f, 130.0f}, {0, -75.0f});
        app.image = &kit.PictureOn(iconRt, nullptr, engine::Color::White());
        app.image->SetPreserveAspect(true);
        app.image->SetRaycastTarget(true);
        app.button = &iconRt.gameObject().AddComponent<engine::Button>();
        auto& textRt = kit.Place("Title", *app.root, {0.5f, 0.0f}, {220.0f, 80.0f}, {0, 45.0f});
        app.text = &kit.TextOn(textRt, "", _theme.SizeOf(engine::Theme::TextStyle::Caption),
                               engine::FontFace::Regular, _theme.colors.text);
        app.text->SetWrap(true);
        app.text->SetAutoShrink(_theme.SizeOf(engine::Theme::TextStyle::Caption) * 0.7f);
    }
    _rows.push_back(row);
    Row& made = _rows.back();
    const size_t r = _rows.size() - 1;
    for (size_t i = 0; i < kAppsPerRow; ++i) {
        // The handler captures indices instead of a reference to the App, since a later push_back
        // may move the rows and leave such a reference dangling.
        made.apps[i].button->onClick().Subscribe([this, r, i] { PressApp(_rows[r].apps[i]); });
        made.apps[i].root->gameObject().SetActive(false);
    }
    if (_view.content != nullptr)
        _view.content->SetSizeDelta({0.0f, h * static_cast<float>(_rows.size())});
    return made;
}

void WindowMulti::SetItems(const CrossPromoInventory::Items& items) {
    _items = items;
    // The first row is part of the window; the others come and go with the apps.
    while (_rows.size() > 1) {
        // The scene object goes first, because the row that is popped next holds the pointer to
        // it.
        gameObject().scene().Destroy(_rows.back().root->gameObject());
        _rows.pop_back();
    }
    if (_rows.empty())
        AddRow();
    const size_t n = items.size();
    // Rounds up to whole rows: 9 apps give (9 + 3) / 4 = 3 rows. An empty list still keeps one
    // row.
    const size_t rows = n == 0 ? 1 : (n + kAppsPerRow - 1) / kAppsPerRow;
    while (_rows.size() < rows)
        AddRow();
    // Every slot is emptied before filling, so that the unused ones in the last row stay hidden
    // and keep no identifier from an earlier list.
    for (Row& row : _rows) {
        for (App& app : row.apps) {
            app.root->gameObject().SetActive(false);
            app.url.clear();
            app.prodID = 0;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        // Fills row by row: app 6 goes to row 1, slot 2, both counted from 0.
        App& app = _rows[i / kAppsPerRow].apps[i % kAppsPerRow];
        app.root->gameObject().SetActive(true);
        app.image->SetSprite(items[i].Sprite);
        app.text->SetText(items[i].Title);
        app.url = items[i].AndroidUrl;
        app.prodID = items[i].ProductID;
    }
    if (_view.content != nullptr)
        _view.content->SetSizeDelta({0.0f, _settings.rowHeight * static_cast<float>(_rows.size())});
    // Newly made buttons have not seen the last SetInteractable call, so the stored state is
    // applied again.
    SetInteractable(_interactable);
    // The expanded height depends on the number of rows, which may just have changed.
    SetValues(_isExpanded ? 1.0f : 0.0f);
}

void WindowMulti::SetInteractable(bool interactable) {
    _interactable = interactable;
    CrossPromoWindow::SetInteractable(interactable);
    for (Row& row : _rows) {
        for (App& app : row.apps) {
            app.button->SetInteractable(interactable);
            app.image->SetRaycastTarget(interactable);
        }
    }
    if (_view.expand != nullptr)
        _view.expand->SetInteractable(interactable);
    if (_view.collapse != nullptr)
        _view.collapse->SetInteractable(interactable);
}

// Ignores presses while the window is closed, while input is off, or on a slot without a store
// identifier.
void WindowMulti::PressApp(const App& app) {
    if (!IsOpen() || !_interactable || app.url.empty())
        return;
    _links.openStore(app.url);
    _links.record("cp_multi_clicked", std::to_string(app.prodID));
}

void WindowMulti::UpdateState(bool expanded, bool immediate) {
    // Stops an animation still under way, which would otherwise keep writing the same height and
    // scroll position. _value stays where that animation left it.
    StopAllRoutines();
    _isExpanded = expanded;
    // Collapsed, a drag on the rows moves the banner; expanded, it scrolls them.
    if (_view.slideDrag != nullptr)
        _view.slideDrag->SetRaycastTarget(!expanded);
    if (_view.expand != nullptr)
        _view.expand->gameObject().SetActive(!expanded);
    if (_view.collapse != nullptr)
        _view.collapse->gameObject().SetActive(expanded);
    if (_view.scrollRect != nullptr) {
        _view.scrollRect->StopMovement();
        // Scrolling is off during the change, so that the player's drag and Animate do not both
        // move the content. It comes back only when expanded with more rows than can be visible.
        _view.scrollRect->SetEnabled(false);
    }
    if (immediate) {
        ScrollTo(0.0f);
        SetValues(expanded ? 1.0f : 0.0f);
        if (expanded && _view.scrollRect != nullptr)
            _view.scrollRect->SetEnabled(_rows.size() >
                                         static_cast<size_t>(_settings.maxVisibleRows));
        return;
    }
    // Starting from _value avoids a jump: a collapse begun when the expansion had reached 0.4 runs
    // from 0.4 to 0, still over the full duration.
    StartRoutine(Animate(expanded, _value));
}

// Moves the value and the scroll position linearly, one step a frame. With a duration of 0.25 s,
// at 0.1 s p is 0.4: an expansion from 0 has reached 0.4, and content scrolled by 230 is at 138.
engine::Routine WindowMulti::Animate(bool expanded, float from) {
    const float to = expanded ? 1.0f : 0.0f;
    // The rows scroll back to the top while the banner grows or shrinks.
    const float scrolled = _view.content != nullptr ? _view.content->anchoredPosition().y : 0.0f;
    double elapsed = 0.0;
    while (elapsed < _settings.durationToggle) {
        const float p = static_cast<float>(elapsed / _settings.durationToggle);
        ScrollTo(scrolled * (1.0f - p));
        SetValues(from + (to - from) * p);
        co_await engine::NextFrame();
        elapsed += Time().deltaTime;
    }
    // The loop ends without a step at exactly p = 1, so the end values are set here. A duration of
    // 0 skips the loop and comes straight to them.
    ScrollTo(0.0f);
    SetValues(to);
    if (expanded && _view.scrollRect != nullptr)
        _view.scrollRect->SetEnabled(_rows.size() > static_cast<size_t>(_settings.maxVisibleRows));
}

void WindowMulti::ScrollTo(float y) {
    // The content hangs from the area's top: 0 shows the first row.
    if (_view.content != nullptr)
        _view.content->SetAnchoredPosition({0.0f, y});
}

void WindowMulti::SetValues(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    _value = v;
    if (_view.underlayImage != nullptr)
        _view.underlayImage->SetAlpha(v * _settings.underlayAlpha);
    // Rows beyond the visible maximum add no height. maxVisibleRows must be at least 1, since
    // std::clamp needs its lower bound not to exceed the upper one.
    const auto rows = static_cast<float>(
        std::clamp<size_t>(_rows.size(), 1, static_cast<size_t>(_settings.maxVisibleRows)));
    const float base = _settings.rowHeight;
    const float full = _settings.rowHeight * rows;
    // The rows area hangs between the banner's header and its bottom: it grows with it.
    const float area = base + v * (full - base);
    if (_view.banner != nullptr)
        _view.banner->SetSizeWithCurrentAnchors(
            1, _settings.headerHeight + area + _settings.bottomPadding);
}

void WindowMulti::ButtonPressedUnderlay() {
    // _isExpanded changes as soon as a collapse starts, so a second touch during that animation
    // closes the window.
    if (_isExpanded)
        Collapse(false);
    else
        Close();
}

void WindowMulti::OnOpened() {
    if (_view.underlayImage != nullptr)
        _view.underlayImage->gameObject().SetActive(true);
    // Each opening starts collapsed and scrolled to the top, however the window was left.
    Collapse(true);
    _links.record("cp_multi_open", "");
}

void WindowMulti::OnClosed() {
    // The base hides the window and runs the closed callback before the close is recorded, so
    // anything that callback records comes first.
    CrossPromoWindow::OnClosed();
    _links.record("cp_multi_close", "");
}

}  // namespace kavo
