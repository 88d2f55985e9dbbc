#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Theme.h"
#include "platform/streaks/StreaksInventory.h"

namespace engine {
class Button;
class GameObject;
class Image;
class LayoutElement;
class RectTransform;
class Text;
class UIBuilder;
}  // namespace engine

namespace kavo {

struct StreaksSettings;

// The claim window: the product's streak around today (three day markers with their
// rewards), a claim button that raises the claim event and animates the day filling up,
// then a "come back tomorrow" line and the close button. It follows the inventory: the
// shown item is the product's first non-empty one.
//
// The inventory and the settings must outlive it; it stops listening when destroyed.
class Claim final : public engine::Component {
  public:
    struct View {
        engine::Button* claim = nullptr;
        engine::Button* close = nullptr;
        engine::GameObject* closeIcon = nullptr;
        engine::Text* comeBack = nullptr;
        engine::Image* fill = nullptr;
        engine::Image* app = nullptr;
        std::array<engine::Text*, 3> days{};
        std::array<engine::Image*, 3> dayOutlines{};
        std::array<engine::Text*, 3> rewards{};
    };

    static constexpr float kDayFill = 200.0f;       // the fill's height per claimed day
    static constexpr double kFillSeconds = 1.5;     // the claim's fill animation
    static constexpr double kCloseIconDelay = 1.5;  // before the close icon shows

    // Builds the window under `parent`, hidden unless `keepOpenOnStart`, for `productID`'s
    // streak (any app's for an empty ID).
    static Claim& Build(engine::UIBuilder& kit, engine::RectTransform& parent,
                        StreaksInventory& inventory, const StreaksSettings& settings,
                        std::string productID, bool keepOpenOnStart = false);

    Claim(StreaksInventory& inventory, const StreaksSettings& settings, std::string productID);

    // Shows the window, only when the item has a reward to claim.
    void Open();
    void Close();
    // Raises the claim event and animates the claim.
    void ClaimReward();
    bool HasPendingReward() const { return _item.HasPendingReward; }
    bool IsOpen() const;
    // Follows that product's streak from now on (any app's for an empty ID).
    void SetProductID(std::string productID);
    void SetItem(const StreaksInventory::Item& item);
    void OnInventoryUpdated(const StreaksInventory::Items& items);
    float FillHeight() const { return _fillHeight; }
    const StreaksInventory::Item& ShownItem() const { return _item; }
    const View& GetView() const { return _view; }

    // Raised when the player claims; the platform sends the claim from here.
    engine::Event<> ClaimEventHandler;

  protected:
    void OnDestroy() override;

  private:
    engine::Routine AnimateClaim();
    void SetFillHeight(float height);
    void SetDays(const StreaksInventory::Item& item);
    void SetRewards(const StreaksInventory::Item& item);

    StreaksInventory& _inventory;
    const StreaksSettings& _settings;
    std::string _productID;
    engine::EventToken _listening = 0;
    StreaksInventory::Item _item;
    View _view;
    engine::GameObject* _glow = nullptr;
    std::array<engine::GameObject*, 3> _rewardSlots{};  // one under each day marker
    engine::LayoutElement* _fillLayout = nullptr;
    float _fillHeight = 0.0f;
    int _pendingLabel = 0;
};

}  // namespace kavo
