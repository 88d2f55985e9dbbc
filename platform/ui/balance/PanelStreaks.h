#pragma once

#include "platform/ui/Panel.h"

namespace engine {
class Button;
}

namespace kavo {

class PanelKit;

// The play streaks: reached from the balance panel, and back to it. Its content joins
// with the streaks themselves; until then it says so.
class PanelStreaks final : public Panel {
  public:
    struct View {
        engine::Button* back = nullptr;
    };
    PanelTypes PanelType() const override { return PanelTypes::Streaks; }
    static PanelStreaks& Build(PanelKit& k);
    const View& GetView() const { return _view; }

  protected:
    void Start() override;

  private:
    View _view;
};

}  // namespace kavo
