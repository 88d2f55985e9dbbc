/*
 * Checks how an event dispatches to its handlers and how tokens identify subscriptions: calls
 * follow subscription order, and handlers may change the list while it is being dispatched.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"

namespace engine {
namespace {

TEST(Event, CallsHandlersInSubscriptionOrder) {
    Event<int> e;
    std::vector<std::string> calls;
    e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1"}));
}

// Dispatch works on the list as it was when the call began; changes count from the next call.
TEST(Event, HandlersMayUnsubscribeThemselvesAndOthersDuringDispatch) {
    Event<> e;
    std::vector<std::string> calls;
    EventToken self = 0, later = 0;
    self = e.Subscribe([&] {
        calls.push_back("self");
        e.Unsubscribe(self);
    });
    e.Subscribe([&] {
        calls.push_back("killer");
        // Although removed here, "later" still runs in this first call and is gone from the
        // second.
        e.Unsubscribe(later);
        // Each run of this handler subscribes another one. The one added during the second call
        // waits for a third, so "added" appears only once.
        e.Subscribe([&] { calls.push_back("added"); });
    });
    later = e.Subscribe([&] { calls.push_back("later"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "killer", "later"}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "added"}));
}

TEST(Event, UnknownTokensAreIgnoredAndTokensAreNeverReused) {
    Event<> e;
    EventToken a = e.Subscribe([] {});
    e.Unsubscribe(a);
    e.Unsubscribe(a);
    e.Unsubscribe(12345);
    EventToken b = e.Subscribe([] {});
    EXPECT_NE(a, b);
    // 0 is not handed out, so a token initialised to 0 can stand for no subscription.
    EXPECT_NE(b, 0u);
    EXPECT_EQ(e.Count(), 1u);
}

}  // namespace
}  // namespace engine
