#pragma once

#include <functional>

namespace engine {
class GameObject;
}

namespace kavo {

// The after-game cross-promotion view as the platform's overlay controller drives it.
class ICrossPromoView {
  public:
    virtual ~ICrossPromoView() = default;

    virtual engine::GameObject& ViewObject() = 0;
    // Shows the view; `onClosed` runs when the player closes it.
    virtual void Open(std::function<void()> onClosed) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    virtual void OnPlatformOpen() = 0;
    virtual void OnPlatformClosed() = 0;
};

}  // namespace kavo
