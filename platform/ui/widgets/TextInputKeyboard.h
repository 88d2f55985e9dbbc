#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "platform/ui/widgets/ISoftKeyboard.h"

namespace engine {
class EventSystem;
}

namespace kavo {

// The on-screen keyboard as the engine's text input tells of it: it shows while a text field
// takes typing (the engine then asks the system for the keyboard), over the share of the
// screen's height its height source reports. A desktop has no on-screen keyboard: without a
// source, or with one that reports 0, it is never visible. The event system must outlive it.
class TextInputKeyboard final : public engine::Component, public ISoftKeyboard {
  public:
    // `screenShare`: the keyboard's height over the screen's, 0 to 1, while it shows.
    TextInputKeyboard(const engine::EventSystem& events, std::function<float()> screenShare);

    bool IsVisible() const override;
    // The system's keyboard has no input line of its own here: both readings agree.
    float ViewportHeight(bool includeInput) const override;

  private:
    float Share() const;

    const engine::EventSystem& _events;
    std::function<float()> _screenShare;
};

}  // namespace kavo
