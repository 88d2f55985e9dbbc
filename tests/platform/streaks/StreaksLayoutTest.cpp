#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/streaks/StreaksLayout.h"

namespace kavo::testing {
namespace {

using Item = StreaksLayout::Item;
using Ints = std::vector<int32_t>;

// An app's item as the inventory leaves it: `claimed` today, or with a reward `pending`.
Item App(int32_t index, int32_t length, bool claimed, int32_t pending = 0) {
    Item item;
    item.Name = "app-" + std::to_string(index);
    item.AppIndex = index;
    item.Length = length;
    item.IsClaimed = claimed;
    item.HasPendingReward = pending > 0;
    item.PendingRewardAmount = pending;
    item.NextRewards = {20, 30, 40, 50, 60, 70, 80};
    return item;
}

std::vector<int32_t> Indices(const std::vector<Item>& items) {
    std::vector<int32_t> out;
    for (const Item& item : items)
        out.push_back(item.IsEmpty ? 0 : item.AppIndex);
    return out;
}

TEST(StreaksLayoutTest, TheTodayViewPutsClaimedAppsFirstAndFillsEmptySlots) {
    // One app: it and two placeholders.
    EXPECT_EQ(Indices(StreaksLayout::ValidateToday({App(1, 2, false, 10)}, 3)), (Ints{1, 0, 0}));
    // Claimed apps first, each group in its order; an empty item past the minimum ends the list.
    const std::vector<Item> items = {App(1, 2, false, 10),       App(2, 3, true),
                                     App(3, 0, false),           App(4, 5, true),
                                     StreaksLayout::EmptyItem(), App(5, 1, true)};
    EXPECT_EQ(Indices(StreaksLayout::ValidateToday(items, 3)), (Ints{2, 4, 1, 3}));
    // An empty item inside the minimum is kept as a slot.
    EXPECT_EQ(
        Indices(StreaksLayout::ValidateToday({StreaksLayout::EmptyItem(), App(2, 1, true)}, 3)),
        (Ints{2, 0, 0}));
    const Item empty = StreaksLayout::EmptyItem();
    EXPECT_TRUE(empty.IsEmpty);
    EXPECT_EQ(empty.NextRewards, (Ints{0, 0, 0, 0, 0}));
}

TEST(StreaksLayoutTest, TheTotalLeavesOutPendingDaysAndEmptySlots) {
    EXPECT_EQ(StreaksLayout::TotalLength(
                  {App(1, 4, false, 40), App(2, 2, true), StreaksLayout::EmptyItem()}),
              5);
    EXPECT_EQ(StreaksLayout::TotalLength({App(1, 1, false, 10)}), 0);
}

// History columns: one per app with a history (from the last app), then further ones in
// rounds over those apps while their streaks last, up to the limit.
TEST(StreaksLayoutTest, PreviousColumnsTakeTurnsUpToTheLimit) {
    struct Case {
        std::vector<Item> items;
        int limit;
        std::optional<int32_t> first;
        Ints more;
    };
    const Case cases[] = {
        {{App(1, 1, true), App(2, 0, false)}, 6, std::nullopt, {}},
        {{App(1, 3, true)}, 6, 1, {1, 1}},
        {{App(1, 3, true), App(2, 4, true)}, 6, 2, {1, 2, 1, 2, 1, 2}},
        {{App(1, 3, true), App(2, 4, true)}, 3, 2, {1, 2, 1}},
        {{App(1, 2, true), App(2, 9, true), App(3, 2, true)}, 4, 3, {2, 1, 3, 2}},
        {{App(1, 5, true)}, 0, 1, {}},
    };
    for (const Case& c : cases) {
        const auto previous = StreaksLayout::Previous(c.items, c.limit);
        EXPECT_EQ(previous.first, c.first) << c.limit;
        EXPECT_EQ(previous.more, c.more) << c.limit;
    }
}

TEST(StreaksLayoutTest, TheOverallViewCountsDaysAndSizesEachColumn) {
    EXPECT_EQ(StreaksLayout::NumDays({App(1, 3, true)}, 7), 7);
    EXPECT_EQ(StreaksLayout::NumDays({App(1, 9, true), App(2, 2, false)}, 7), 10);
    EXPECT_EQ(StreaksLayout::NumDays({App(1, 9, false, 10)}, 7), 9);

    const auto plain = StreaksLayout::Column(App(1, 3, true), 7);
    EXPECT_EQ(plain.layoutHeight, 645.0f);
    EXPECT_EQ(plain.targetHeight, 545.0f);
    EXPECT_EQ(plain.rewards, (Ints{20, 30, 40, 50}));
    // The pending day is not drawn yet: its reward comes first.
    const auto pending = StreaksLayout::Column(App(1, 3, false, 30), 7);
    EXPECT_EQ(pending.layoutHeight, 430.0f);
    EXPECT_EQ(pending.rewards, (Ints{30, 20, 30, 40, 50}));
    // A long streak still shows one reward; a short list shows what it has.
    EXPECT_EQ(StreaksLayout::Column(App(1, 12, true), 7).rewards, (Ints{20}));
    Item few = App(1, 0, false);
    few.NextRewards = {10, 20};
    const auto start = StreaksLayout::Column(few, 7);
    EXPECT_EQ(start.targetHeight, 0.0f);
    EXPECT_EQ(start.rewards, (Ints{10, 20}));
    // Rows: an empty item after another empty one past the minimum ends them.
    const Item empty = StreaksLayout::EmptyItem();
    EXPECT_EQ(Indices(StreaksLayout::ValidateOverall(
                  {App(1, 1, true), empty, App(3, 1, true), empty, empty, App(6, 1, true)}, 3)),
              (Ints{1, 0, 3, 0}));
}

TEST(StreaksLayoutTest, TheClaimWindowShowsTheDaysAroundTheClaim) {
    Item first = App(1, 1, false, 10);
    first.NextRewards = {20, 30};
    auto days = StreaksLayout::Days(first);
    EXPECT_EQ(days.days[0], 1);
    EXPECT_EQ(days.days[1], 2);
    EXPECT_FALSE(days.days[2].has_value());
    EXPECT_EQ(days.outlined, 0);
    auto rewards = StreaksLayout::Rewards(first);
    EXPECT_EQ(rewards.rewards[0], 10);
    EXPECT_EQ(rewards.rewards[1], 20);
    EXPECT_FALSE(rewards.rewards[2].has_value());
    EXPECT_EQ(rewards.pending, 0);

    const Item fifth = App(1, 5, false, 50);
    days = StreaksLayout::Days(fifth);
    EXPECT_EQ(days.days[0], 4);
    EXPECT_EQ(days.days[1], 5);
    EXPECT_EQ(days.days[2], 6);
    EXPECT_EQ(days.outlined, 1);
    rewards = StreaksLayout::Rewards(fifth);
    EXPECT_FALSE(rewards.rewards[0].has_value());
    EXPECT_EQ(rewards.rewards[1], 50);
    EXPECT_EQ(rewards.rewards[2], 20);
    EXPECT_EQ(StreaksLayout::Days(App(1, 2, false, 20)).days[2], 3);

    const std::vector<Item> items = {StreaksLayout::EmptyItem(), App(2, 1, true), App(1, 3, true)};
    EXPECT_EQ(StreaksLayout::ValidateClaimItem(items, "app-1").AppIndex, 1);
    EXPECT_EQ(StreaksLayout::ValidateClaimItem(items, "").AppIndex, 2);
    EXPECT_TRUE(StreaksLayout::ValidateClaimItem(items, "app-9").IsEmpty);
}

}  // namespace
}  // namespace kavo::testing
