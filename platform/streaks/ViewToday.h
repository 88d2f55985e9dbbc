#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Theme.h"
#include "platform/streaks/StreaksInventory.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class UIBuilder;
}  // namespace engine

namespace kavo {

struct StreaksSettings;

// The "today" streak view: one column per app (claimed apps first, empty slots up to the
// minimum), each with its icon, today's reward or its claimed mark, and below them the
// timeline of earlier claimed days with the total. Rebuilt from scratch on every inventory
// update.
//
// The inventory and the settings must outlive it; it stops listening when destroyed.
class ViewToday final : public engine::Component {
  public:
    // One app's column, as the tests and the panel see it.
    struct Column {
        engine::RectTransform* root = nullptr;
        engine::Image* icon = nullptr;
        engine::Text* app = nullptr;     // "Game n", shown for an empty slot
        engine::Text* reward = nullptr;  // in the unclaimed group
        engine::GameObject* unclaimed = nullptr;
        engine::GameObject* claimed = nullptr;
        engine::Image* fill = nullptr;
        engine::Image* outline = nullptr;
        engine::GameObject* glow = nullptr;
    };
    struct View {
        engine::RectTransform* columns = nullptr;
        engine::RectTransform* previous = nullptr;
        engine::Image* firstPrevious = nullptr;  // always there, unclaimed without a history
        engine::Text* totalLength = nullptr;
        engine::Image* line = nullptr;
        std::vector<Column> made;
        std::vector<engine::Image*> madePrevious;
    };

    // Builds the view under `parent` and shows the inventory's current items.
    static ViewToday& Build(engine::UIBuilder& kit, engine::RectTransform& parent,
                            StreaksInventory& inventory, const StreaksSettings& settings,
                            std::string assetFolder);

    ViewToday(StreaksInventory& inventory, const StreaksSettings& settings,
              const engine::Theme& theme, std::string assetFolder);

    void OnStreaksUpdatedEvent(const StreaksInventory::Items& items);
    const View& GetView() const { return _view; }
    // The view's items as last shown.
    const std::vector<StreaksInventory::Item>& Shown() const { return _shown; }

    // Width of one history column.
    static constexpr float kPreviousWidth = 90.0f;

  protected:
    void OnDestroy() override;

  private:
    void Dispose();
    void SetColumns();
    void SetPrevious();
    void ClaimedLook(engine::Image& fill, engine::Image* outline, int32_t appIndex) const;

    StreaksInventory& _inventory;
    const StreaksSettings& _settings;
    engine::Theme _theme;
    std::string _assetFolder;
    engine::EventToken _listening = 0;
    View _view;
    std::vector<StreaksInventory::Item> _shown;
};

}  // namespace kavo
