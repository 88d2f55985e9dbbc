#pragma once

#include <functional>
#include <string>

#include "platform/ui/Panel.h"

namespace engine {
class Button;
}

namespace kavo {

class PanelKit;
class StreaksInventory;
class StreaksSettings;

// The play streaks: reached from the balance panel, and back to it. It hosts the streaks
// view (today and overall, and the claim window); without the streaks it says they are coming.
class PanelStreaks final : public Panel {
  public:
    struct View {
        engine::Button* back = nullptr;
    };
    // What the streaks view is made from; any missing part leaves the panel without it.
    struct Streaks {
        StreaksInventory* inventory = nullptr;
        const StreaksSettings* settings = nullptr;
        std::string assetFolder;
        // Sends the claim of the day that waits (the tokens manager keeps it until answered).
        std::function<void()> claim;
        // The product whose day `claim` sends, asked each time the claim is offered; unset or
        // empty: any app's day is offered.
        std::function<std::string()> product;
    };
    PanelTypes PanelType() const override { return PanelTypes::Streaks; }
    static PanelStreaks& Build(PanelKit& k, const Streaks& streaks);
    // Without the streaks: the panel says they are coming.
    static PanelStreaks& Build(PanelKit& k) { return Build(k, Streaks{}); }
    const View& GetView() const { return _view; }

  protected:
    void Start() override;

  private:
    View _view;
};

}  // namespace kavo
