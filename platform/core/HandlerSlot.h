#pragma once

#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace kavo {

// One of the connector's handler slots: the game's reply to a platform event. Set replaces
// whatever the slot held (an empty handler clears it); Add and Remove combine further
// handlers with it. Invoking an empty slot does nothing.
template <class... Args>
class HandlerSlot {
  public:
    using Handler = std::function<void(Args...)>;

    // Replaces every handler with this one; an empty handler leaves the slot empty.
    // Returns the token of the handler (0 for none).
    engine::EventToken Set(Handler handler) {
        _handlers.Clear();
        return handler ? _handlers.Subscribe(std::move(handler)) : 0;
    }
    // Adds a handler after those already there; returns the token that removes it.
    engine::EventToken Add(Handler handler) {
        return handler ? _handlers.Subscribe(std::move(handler)) : 0;
    }
    void Remove(engine::EventToken token) { _handlers.Unsubscribe(token); }
    void Clear() { _handlers.Clear(); }

    bool IsSet() const { return !_handlers.Empty(); }
    // Calls every handler, in the order they were set and added.
    void Invoke(Args... args) const { _handlers.Invoke(args...); }

  private:
    engine::Event<Args...> _handlers;
};

}  // namespace kavo
