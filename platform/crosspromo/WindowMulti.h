#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Theme.h"
#include "platform/crosspromo/CrossPromoWindow.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace kavo {

class CrossPromoUnderlay;

// The cross-promotion window with every app, in rows of four. Collapsed it shows the first
// row; expanded it grows upwards to show more rows (scrolling when there are more than fit)
// and dims the game behind it. Pressing an app opens its store page; a touch beside the
// banner collapses it when expanded and closes the window otherwise.
class WindowMulti final : public CrossPromoWindow {
  public:
    static constexpr size_t kAppsPerRow = 4;

    // The tuned values of the expansion.
    struct Settings {
        double durationToggle = 0.25;
        float rowHeight = 230.0f;
        float headerHeight = 100.0f;  // above the rows
        float bottomPadding = 12.0f;  // below them
        int maxVisibleRows = 3;
        float underlayAlpha = 0.75f;  // the game's dimming when expanded
    };

    // One app of a row: a button on its icon and its title below.
    struct App {
        engine::RectTransform* root = nullptr;
        engine::Button* button = nullptr;
        engine::Image* image = nullptr;
        engine::Text* text = nullptr;
        std::string url;
        int32_t prodID = 0;
    };
    struct Row {
        engine::RectTransform* root = nullptr;
        std::array<App, kAppsPerRow> apps;
    };
    struct View {
        engine::RectTransform* banner = nullptr;
        engine::RectTransform* rowsArea = nullptr;  // masked; scrolls when expanded
        engine::RectTransform* content = nullptr;   // where rows go
        engine::ScrollRect* scrollRect = nullptr;
        engine::Button* expand = nullptr;
        engine::Button* collapse = nullptr;
        engine::Image* underlayImage = nullptr;
        CrossPromoUnderlay* underlay = nullptr;
        engine::Image* slideDrag = nullptr;  // takes the banner's drags while collapsed
    };

    // Rows are made as apps arrive, with the window's own copy of the theme.
    WindowMulti(CrossPromoBanner& banner, CrossPromoLinks links, View view,
                const engine::Theme& theme, Settings settings);

    void SetItems(const CrossPromoInventory::Items& items) override;
    void SetInteractable(bool interactable) override;
    void Expand(bool immediate) { UpdateState(true, immediate); }
    void Collapse(bool immediate) { UpdateState(false, immediate); }
    void UpdateState(bool expanded, bool immediate);
    // 0 collapsed, 1 expanded, and every step between.
    void SetValues(float v);
    void ButtonPressedUnderlay();

    bool IsExpanded() const { return _isExpanded; }
    const std::vector<Row>& Rows() const { return _rows; }
    const View& GetView() const { return _view; }

  protected:
    void Awake() override;
    void OnOpened() override;
    void OnClosed() override;

  private:
    Row& AddRow();
    void PressApp(const App& app);
    engine::Routine Animate(bool expanded, float from);
    void ScrollTo(float y);

    View _view;
    engine::Theme _theme;
    Settings _settings;
    std::vector<Row> _rows;
    bool _isExpanded = false;
    float _value = 0.0f;
    bool _interactable = true;
};

}  // namespace kavo
