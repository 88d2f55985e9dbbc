/*
 * Checks that a Collaborator passes calls on to its target while wired, and that unwired it drops
 * a Call and answers an Ask with the given fallback.
 */
#include "platform/core/Collaborator.h"

#include <gtest/gtest.h>

#include <string>

namespace kavo {
namespace {

struct Counter {
    void Add(int amount) { total += amount; }
    int Total() const { return total; }
    // An overload, reached through a lambda.
    void Reset() { total = 0; }
    void Reset(int value) { total = value; }
    int total = 0;
};

TEST(Collaborator, CallsAndAsksOnlyWhileWired) {
    Counter counter;
    Collaborator<Counter> link;
    EXPECT_FALSE(link);
    link.Call(&Counter::Add, 5);
    EXPECT_EQ(link.Ask(-1, &Counter::Total), -1);
    EXPECT_EQ(link.Ask(std::string("none"), [](Counter&) { return std::string("some"); }), "none");

    link = &counter;
    ASSERT_TRUE(link);
    EXPECT_EQ(link.get(), &counter);
    link.Call(&Counter::Add, 5);
    // Naming the overloaded Reset by member pointer would be ambiguous, so a lambda picks it. The
    // total goes from 5 to 2, then to 3.
    link.Call([](Counter& c) { c.Reset(2); });
    link.Call(&Counter::Add, 1);
    EXPECT_EQ(link.Ask(-1, &Counter::Total), 3);
    // Ask also reads a data member through its pointer.
    EXPECT_EQ(link.Ask(-1, &Counter::total), 3);

    link = nullptr;
    link.Call(&Counter::Add, 100);
    EXPECT_EQ(counter.total, 3);
    EXPECT_EQ(link.Ask(-1, &Counter::Total), -1);
}

}  // namespace
}  // namespace kavo
