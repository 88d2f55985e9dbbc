#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/streaks/StreaksInventory.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class UIBuilder;
}  // namespace engine

namespace kavo {

class Claim;
class ViewOverall;
class ViewToday;
struct StreaksSettings;

// The play streaks as the streaks panel shows them: a switch between the "today" and the
// "overall" view, and over them the claim window, which opens whenever the view is shown
// while this product has a reward waiting. The panel hosts it in its body and gives it the
// claim to send (the tokens manager's streak claim): the seam keeps this library free of the
// economy.
//
// The inventory and the settings must outlive it; it stops listening when destroyed.
class Streaks final : public engine::Component {
  public:
    struct View {
        engine::Button* toggle = nullptr;  // the whole switch: each press flips the view
        engine::Text* textToday = nullptr;
        engine::Text* textOverall = nullptr;
        engine::Image* imageToday = nullptr;  // the chosen view's marker
        engine::Image* imageOverall = nullptr;
        ViewToday* viewToday = nullptr;
        ViewOverall* viewOverall = nullptr;
        Claim* claim = nullptr;
        engine::GameObject* claimBackground = nullptr;  // dims the views under the claim
    };

    // Builds the views under `parent` (filling it) for `productID`'s claim; `onClaim` runs
    // once for each claim the player makes.
    static Streaks& Build(engine::UIBuilder& kit, engine::RectTransform& parent,
                          StreaksInventory& inventory, const StreaksSettings& settings,
                          std::string assetFolder, std::string productID,
                          std::function<void()> onClaim);

    Streaks(StreaksInventory& inventory, const StreaksSettings& settings);

    // Where the claim learns the product whose day it offers, each time it is offered: the
    // product may become known only after the view was built. Unset: the built product.
    void SetProductSource(std::function<std::string()> source) {
        _productSource = std::move(source);
    }
    void SetView(bool isViewToday);
    void ButtonPressedToggleView() { SetView(!_isViewToday); }
    void OnInventoryUpdated(const StreaksInventory::Items& items);
    bool IsViewToday() const { return _isViewToday; }
    const View& GetView() const { return _view; }

  protected:
    // Shown (the panel opened): a waiting reward is offered at once.
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void OfferClaim();

    StreaksInventory& _inventory;
    const StreaksSettings& _settings;
    View _view;
    engine::EventToken _listening = 0;
    engine::EventToken _listeningClaim = 0;
    bool _isViewToday = true;
    std::function<std::string()> _productSource;
};

}  // namespace kavo
