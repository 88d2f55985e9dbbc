#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Theme.h"
#include "platform/streaks/StreaksInventory.h"

namespace engine {
class Image;
class LayoutElement;
class RectTransform;
class ScrollRect;
class Text;
class UIBuilder;
}  // namespace engine

namespace kavo {

struct StreaksSettings;

// The "overall" streak view: a grid of days by apps. Each app's column fills up to its
// streak's length (growing on screen at the settings' fill speed) and lists the rewards of
// the days still to come. Rebuilt from scratch on every inventory update.
//
// The inventory and the settings must outlive it; it stops listening when destroyed.
class ViewOverall final : public engine::Component {
  public:
    struct Column {
        engine::RectTransform* root = nullptr;
        engine::Image* fill = nullptr;
        engine::LayoutElement* layoutFill = nullptr;
        float targetHeightFill = 0.0f;
        std::vector<engine::Text*> rewards;
    };
    struct View {
        engine::RectTransform* grid = nullptr;  // scrolls under the apps' header
        engine::RectTransform* days = nullptr;
        engine::RectTransform* apps = nullptr;
        engine::RectTransform* columns = nullptr;
        std::vector<engine::Text*> madeDays;
        std::vector<engine::Image*> madeApps;
        std::vector<Column> made;
    };

    static ViewOverall& Build(engine::UIBuilder& kit, engine::RectTransform& parent,
                              StreaksInventory& inventory, const StreaksSettings& settings,
                              std::string assetFolder);

    ViewOverall(StreaksInventory& inventory, const StreaksSettings& settings,
                const engine::Theme& theme, std::string assetFolder);

    void OnStreaksUpdatedEvent(const StreaksInventory::Items& items);
    const View& GetView() const { return _view; }
    const std::vector<StreaksInventory::Item>& Shown() const { return _shown; }
    static constexpr float kDayWidth = 80.0f;      // the day labels' column
    static constexpr float kColumnWidth = 180.0f;  // each app's column

    // The drawn height of a column's fill, growing toward its target.
    float DrawnHeight(size_t column) const;

  protected:
    // Grows each fill toward its target by at most the fill speed times the frame time.
    void Update() override;
    void OnDestroy() override;

  private:
    void Dispose();

    StreaksInventory& _inventory;
    const StreaksSettings& _settings;
    engine::Theme _theme;
    std::string _assetFolder;
    engine::EventToken _listening = 0;
    View _view;
    engine::ScrollRect* _scrollRect = nullptr;
    std::vector<float> _drawn;
    std::vector<StreaksInventory::Item> _shown;
};

}  // namespace kavo
