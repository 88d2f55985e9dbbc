#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies one subscription to an Event; 0 is never a valid token.
using EventToken = uint64_t;

// A multicast callback list.
//
// Handlers are called in subscription order. Dispatch works on the list as it was when
// Invoke began: a handler may subscribe or unsubscribe any handler (itself included) during
// dispatch, and the change takes effect from the next Invoke. The list is copy-on-write, so
// dispatch itself never allocates.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler and returns the token that removes it.
    EventToken Subscribe(Handler handler) {
        auto next = std::make_shared<List>(*handlers_);
        EventToken token = ++lastToken_;
        next->push_back({token, std::move(handler)});
        handlers_ = std::move(next);
        return token;
    }

    // Removes the handler with this token; unknown tokens are ignored.
    void Unsubscribe(EventToken token) {
        auto next = std::make_shared<List>();
        next->reserve(handlers_->size());
        for (const Entry& e : *handlers_) {
            if (e.token != token)
                next->push_back(e);
        }
        handlers_ = std::move(next);
    }

    // Removes every handler.
    void Clear() { handlers_ = std::make_shared<List>(); }

    // Calls every handler subscribed when the call began, in subscription order.
    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = handlers_;
        for (const Entry& e : *snapshot) {
            if (e.handler)
                e.handler(args...);
        }
    }

    size_t Count() const { return handlers_->size(); }
    bool Empty() const { return handlers_->empty(); }

  private:
    struct Entry {
        EventToken token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> handlers_ = std::make_shared<List>();
    EventToken lastToken_ = 0;
};

}  // namespace engine
