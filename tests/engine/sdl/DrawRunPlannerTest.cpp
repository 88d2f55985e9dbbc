#include "engine/sdl/DrawRunPlanner.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace engine {
namespace {

using Box = DrawRunPlanner::Box;
using Item = DrawRunPlanner::Item;

Item Still(uint64_t id, Box box, bool opaqueCover = false) {
    return {id * 7919 + 1, id, box, true, opaqueCover};
}
Item Moving(uint64_t id, Box box, uint64_t frame) {
    return {id * 7919 + frame * 104729, id, box, false, false};
}

// Where each item ends up in the order the planned runs draw it.
std::vector<size_t> DrawOrder(const std::vector<DrawRunPlanner::Run>& runs, size_t items) {
    std::vector<size_t> at(items, SIZE_MAX);
    size_t n = 0;
    for (const auto& run : runs) {
        for (size_t m : run.members)
            at[m] = n++;
    }
    return at;
}

const Box kScreen{0, 0, 1080, 1920};

TEST(DrawRunPlanner, OverlappingCommandsKeepTheirOrderWhateverIsReordered) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pos(0, 1000), size(1, 400), coin(0, 3);
    for (int trial = 0; trial < 200; ++trial) {
        DrawRunPlanner planner;
        std::vector<Item> items{Still(0, kScreen, true)};
        for (uint64_t i = 1; i < 40; ++i) {
            const int x = pos(rng), y = pos(rng);
            const Box box{x, y, x + size(rng), y + size(rng)};
            items.push_back(coin(rng) == 0 ? Moving(i, box, 0) : Still(i, box));
        }
        const auto& runs = planner.Plan(items);
        const auto at = DrawOrder(runs, items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_NE(at[i], SIZE_MAX) << "item " << i << " is never drawn";
            for (size_t j = i + 1; j < items.size(); ++j) {
                if (items[i].box.Overlaps(items[j].box)) {
                    ASSERT_LT(at[i], at[j]) << "trial " << trial << ": " << i << " over " << j;
                }
            }
        }
        for (const auto& run : runs) {
            if (!run.baked)
                continue;
            for (size_t m : run.members)
                EXPECT_TRUE(run.box.Contains(items[m].box));
        }
    }
}

// A backdrop, a panel, a glow that changes every frame, then a panel clear of the glow and
// a label on top of it.
std::vector<Item> Screen(uint64_t frame, Box glow) {
    return {Still(0, kScreen, true), Still(1, {100, 100, 500, 400}), Moving(2, glow, frame),
            Still(3, {100, 1200, 1000, 1800}), Still(4, {320, 320, 420, 360})};
}

TEST(DrawRunPlanner, PanelsClearOfAnAnimationJoinTheBackdrop) {
    DrawRunPlanner planner;
    const auto& runs = planner.Plan(Screen(1, {300, 300, 600, 600}));
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].members, (std::vector<size_t>{0, 1, 3}));
    EXPECT_TRUE(runs[0].baked);
    EXPECT_TRUE(runs[0].opaque);
    EXPECT_TRUE(runs[0].box.Contains(kScreen));
    // The glow comes next, and the label over it after it.
    EXPECT_EQ(runs[1].members, (std::vector<size_t>{2}));
    EXPECT_FALSE(runs[1].baked);
    EXPECT_EQ(runs.back().members, (std::vector<size_t>{4}));
}

TEST(DrawRunPlanner, APanelStaysOutOfTheBackdropOnceAnAnimationHasCrossedIt) {
    DrawRunPlanner planner;
    // The sparks drift down over the lower panel and back up.
    const Box high{300, 300, 600, 600}, low{300, 1000, 600, 1300};
    planner.Plan(Screen(1, high));
    planner.Plan(Screen(2, low));
    const auto& runs = planner.Plan(Screen(3, high));
    // The backdrop's run does not flip back to taking the lower panel: it would need a new
    // texture every time the sparks pass.
    EXPECT_EQ(runs[0].members, (std::vector<size_t>{0, 1}));
    // Once the glow settles, its trail is forgotten.
    DrawRunPlanner settled;
    settled.Plan(Screen(1, low));
    auto still = Screen(2, high);
    still[2].bakeable = true;
    settled.Plan(still);
    auto moving = Screen(3, high);
    EXPECT_EQ(settled.Plan(moving)[0].members, (std::vector<size_t>{0, 1, 3}));
}

TEST(DrawRunPlanner, ARunIsOpaqueOnlyWhenItsFirstCommandCoversAllOfIt) {
    struct Case {
        const char* name;
        Item first;
        bool opaque;
    };
    const Case cases[] = {
        {"opaque backdrop", Still(0, kScreen, true), true},
        {"see-through backdrop", Still(0, kScreen, false), false},
        {"opaque but smaller than the run", Still(0, {0, 0, 1080, 900}, true), false},
    };
    for (const Case& c : cases) {
        DrawRunPlanner planner;
        const auto& runs =
            planner.Plan({c.first, Still(1, {10, 10, 500, 500}), Still(2, {10, 950, 1000, 1900})});
        ASSERT_EQ(runs.size(), 1u) << c.name;
        EXPECT_TRUE(runs[0].baked) << c.name;
        EXPECT_EQ(runs[0].opaque, c.opaque) << c.name;
    }
}

TEST(DrawRunPlanner, ALoneCommandIsDrawnDirectly) {
    DrawRunPlanner planner;
    const auto& runs = planner.Plan({Still(0, {0, 0, 100, 100})});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].baked);
}

}  // namespace
}  // namespace engine
