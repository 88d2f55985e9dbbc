/*
 * Checks how streak and cross-promotion records become display items, and how the shipped streak
 * settings are parsed. The inventory tests share one path: a CacheRig supplies the icon database,
 * default icon and owner, Initialize takes the owner, UpdateInventory pushes records, and the test
 * reads the items or what the update event carried. Downloads wait in the rig's transport until
 * Deliver, so state can be checked before and after an icon arrives. The settings test needs no
 * rig: it parses the shipped JSON, then damaged copies of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Theme.h"
#include "platform/crosspromo/CrossPromoInventory.h"
#include "platform/streaks/StreaksInventory.h"
#include "platform/streaks/StreaksSettings.h"
#include "tests/platform/imagecache/CacheRig.h"

namespace kavo::testing {
namespace {

using StreakItem = IStreaksInventory::Item;

// The two flags are independent of the length. With both false, a length above zero counts as
// claimed, while a length of zero does not.
StreakItem Streak(std::string name, int32_t length, bool nextAvailable, bool pending,
                  int32_t amount = 0, std::string icon = {}) {
    StreakItem item;
    item.Name = std::move(name);
    item.IconUrl = std::move(icon);
    item.Length = length;
    item.NextRewardAvailable = nextAvailable;
    item.HasPendingReward = pending;
    item.PendingRewardAmount = amount;
    item.NextRewards = {10, 20, 30, 40, 50};
    return item;
}

// What the inventory derives from each record: the colour index from the name, the empty
// slot, and whether today's reward of a running streak has been claimed.
TEST(StreaksInventoryTest, DerivesIndexEmptinessAndClaimFromEachRecord) {
    struct Case {
        StreakItem record;
        int32_t appIndex;
        bool isEmpty;
        bool isClaimed;
    };
    // Index 0 goes with an empty slot in every row. "app-2b" gives 0 because a letter follows the
    // digit, "big-99999999999" gives 0 because the number does not fit an int32_t, and "minus--4"
    // gives 4, not -4. The claim is derived apart from the index, so "noindex" with length 1 is
    // both empty and claimed.
    const Case cases[] = {
        {Streak("numbrawl-1", 3, false, false), 1, false, true},
        {Streak("numbrawl-1", 3, false, true, 30), 1, false, false},
        {Streak("tilestack-2", 3, true, false), 2, false, false},
        {Streak("wordhop-3", 0, false, false), 3, false, false},
        {Streak("app-2b", 1, false, false), 0, true, true},
        {Streak("app-", 1, false, false), 0, true, true},
        {Streak("noindex", 1, false, false), 0, true, true},
        {Streak("", 0, false, false), 0, true, false},
        {Streak("big-99999999999", 1, false, false), 0, true, true},
        {Streak("minus--4", 1, false, false), 4, false, true},
    };
    // The rig comes before the inventory, which is given a pointer to its database, so the rig is
    // destroyed last.
    CacheRig rig;
    StreaksInventory inventory(&rig.database, rig.defaultIcon);
    inventory.Initialize(*rig.owner);
    std::vector<StreakItem> records;
    for (const Case& c : cases)
        records.push_back(c.record);
    inventory.UpdateInventory(records);
    // The loop pairs items with cases by position, so a different count must stop the test first.
    // Empty slots stay in the list.
    ASSERT_EQ(inventory.GetItems().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const StreaksInventory::Item& item = inventory.GetItems()[i];
        SCOPED_TRACE(cases[i].record.Name);
        EXPECT_EQ(item.AppIndex, cases[i].appIndex);
        EXPECT_EQ(item.IsEmpty, cases[i].isEmpty);
        EXPECT_EQ(item.IsClaimed, cases[i].isClaimed);
    }
}

TEST(StreaksInventoryTest, ThePendingAwardIsTheFirstItemOfTheProduct) {
    CacheRig rig;
    StreaksInventory inventory(&rig.database, rig.defaultIcon);
    // Asking before Initialize is allowed and finds nothing.
    EXPECT_FALSE(inventory.HasPendingAward("numbrawl-1"));
    inventory.Initialize(*rig.owner);
    inventory.UpdateInventory({Streak("tilestack-2", 2, false, true, 20),
                               Streak("numbrawl-1", 4, false, true, 40),
                               Streak("numbrawl-1", 1, false, true, 99)});
    // Two records carry this name, and the earlier one wins: 40, not 99.
    EXPECT_TRUE(inventory.HasPendingAward("numbrawl-1"));
    EXPECT_EQ(inventory.GetPendingAward("numbrawl-1"), 40);
    EXPECT_FALSE(inventory.HasPendingAward("wordhop-3"));
    EXPECT_EQ(inventory.GetPendingAward("wordhop-3"), 0);
    // The whole name must match; a prefix of a listed product finds nothing.
    EXPECT_FALSE(inventory.HasPendingAward("numbrawl"));
}

// Each app shows the default icon until its own has been downloaded; then the update event
// brings the downloaded one, and the same icon of two apps is fetched once.
TEST(StreaksInventoryTest, IconsAreDefaultUntilDownloadedAndFetchedOnce) {
    CacheRig rig;
    StreaksInventory inventory(&rig.database, rig.defaultIcon);
    std::vector<engine::SpritePtr> shown;
    // Before initialisation an update changes nothing.
    inventory.UpdateInventory({Streak("numbrawl-1", 1, true, false)});
    EXPECT_TRUE(inventory.GetItems().empty());
    inventory.Initialize(*rig.owner);
    // The handler reads front(), so each update sent after this point must hold at least one
    // record.
    inventory.InventoryUpdatedEventHandler.Subscribe(
        [&](const StreaksInventory::Items& items) { shown.push_back(items.front().Sprite); });
    const std::string url = "http://127.0.0.1/static/icons/numbrawl-1.jpg";
    inventory.UpdateInventory({Streak("numbrawl-1", 1, true, false, 0, url),
                               Streak("tilestack-2", 1, true, false, 0, url),
                               Streak("wordhop-3", 1, true, false, 0, "")});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back(), rig.defaultIcon);
    EXPECT_EQ(inventory.GetItems()[2].Sprite, rig.defaultIcon);
    // Three records lead to one request: the first two share a URL and the third has none.
    ASSERT_EQ(rig.transport.PendingCount(), 1u);
    rig.Deliver();
    // One delivery raises one more event, although two items receive the icon.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown.back(), rig.defaultIcon);
    // The sprite is named after the file in the URL, without folder or extension.
    EXPECT_EQ(shown.back()->Name(), "numbrawl-1");
    EXPECT_EQ(inventory.GetItems()[1].Sprite, shown.back());
    EXPECT_EQ(rig.transport.Sent().size(), 1u);
}

TEST(CrossPromoInventoryTest, AppsGetTheirIconsAsTheyArriveAndNoneWithoutAUrl) {
    CacheRig rig;
    CrossPromoInventory inventory(&rig.database, rig.defaultIcon);
    inventory.Initialize(*rig.owner);
    int updates = 0;
    inventory.InventoryUpdatedEventHandler.Subscribe([&](const auto&) { ++updates; });
    ICrossPromoInventory::Item tiles{
        2, "Tile Stack", "Stack", "http://127.0.0.1/i/tilestack-2.jpg", "", "com.kavo.tilestack"};
    ICrossPromoInventory::Item words{3, "Word Hop", "Hop", "", "", "com.kavo.wordhop"};
    inventory.UpdateInventory({tiles, words});
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(inventory.GetItems()[0].Sprite, rig.defaultIcon);
    // Unlike the streaks inventory, which falls back to the default icon, an item without a URL
    // has a null sprite here.
    EXPECT_EQ(inventory.GetItems()[1].Sprite, nullptr);
    rig.Deliver();
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(inventory.GetItems()[0].Sprite->Name(), "tilestack-2");
    EXPECT_EQ(inventory.GetItems()[0].AndroidUrl, "com.kavo.tilestack");
    // A second inventory sharing the cache starts with what is already there.
    CrossPromoInventory later(&rig.database, rig.defaultIcon);
    later.Initialize(*rig.owner);
    later.UpdateInventory({tiles});
    // No Deliver comes between the update and this check, so the icon can only come from the
    // shared cache.
    EXPECT_EQ(later.GetItems()[0].Sprite->Name(), "tilestack-2");
    EXPECT_EQ(rig.transport.Sent().size(), 1u);
}

// A file that cannot be opened yields an empty string, which the caller has to check for.
std::string ShippedStreakSettings() {
    std::ifstream in(std::string(NUMBRAWL_ASSET_DIR) + "/" +
                     std::string(StreaksSettings::kFileName));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StreaksSettingsTest, TheShippedFileReadsAndAFaultNamesItsKey) {
    const engine::Theme theme;
    const std::string text = ShippedStreakSettings();
    ASSERT_FALSE(text.empty());
    StreaksSettings s = StreaksSettings::FromJson(text, "streaks.json", theme);
    ASSERT_GE(s.AppColors.size(), 4u);
    // An app named "x-3" takes the fourth colour.
    EXPECT_EQ(s.AppColor(StreaksInventory::ExtractAppIndexFromName("wordhop-3")), s.AppColors[3]);
    // Indexes past the end wrap round: with four colours, index 5 takes colour 1. A negative index
    // gets the empty-slot colour instead.
    EXPECT_EQ(s.AppColor(static_cast<int>(s.AppColors.size()) + 1), s.AppColors[1]);
    EXPECT_EQ(s.AppColor(-1), s.ColorEmptyAppIcon);
    struct Broken {
        std::string from, to, key;
    };
    // Each row makes one fault: a misspelt key, a number out of range, and an unknown word put in
    // front of a colour's value. The search text must match the shipped file exactly, down to the
    // space after the colon.
    const Broken broken[] = {
        {"\"TodayMinGames\"", "\"TodayMinGame\"", "TodayMinGame"},
        {"\"OverallMinDays\": 7", "\"OverallMinDays\": 0", "OverallMinDays"},
        {"\"ColorUnclaimedFill\": \"", "\"ColorUnclaimedFill\": \"nosuchrole",
         "ColorUnclaimedFill"},
    };
    for (const Broken& b : broken) {
        // Damaging a fresh copy keeps each fault alone, so the key in the message belongs to this
        // row.
        std::string bad = text;
        const size_t at = bad.find(b.from);
        ASSERT_NE(at, std::string::npos) << b.from;
        bad.replace(at, b.from.size(), b.to);
        try {
            StreaksSettings::FromJson(bad, "streaks.json", theme);
            // Reached only when the damaged text was accepted without an exception.
            ADD_FAILURE() << "read with " << b.to;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(b.key), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kavo::testing
