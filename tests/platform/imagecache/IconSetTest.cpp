/*
 * Checks that an icon set hands out the default icon until the database holds the picture for a
 * URL, and that a set made later begins with the pictures already stored. Request puts a download
 * on the rig's fake transport, Deliver answers it and steps the runner, and For is then read back.
 */
#include "platform/imagecache/IconSet.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/imagecache/CacheRig.h"

namespace kavo::testing {
namespace {

constexpr const char* kIconUrl = "http://127.0.0.1:8787/static/icons/game_icon.jpg";

TEST(IconSetTest, GivesTheDefaultIconUntilTheDownloadArrivesThenItsPicture) {
    CacheRig rig;
    IconSet icons(&rig.database, rig.defaultIcon);
    int updates = 0;
    ASSERT_TRUE(icons.Attach(*rig.owner, [&] { ++updates; }));
    EXPECT_EQ(icons.For(kIconUrl), rig.defaultIcon);

    icons.Request(kIconUrl);
    icons.Request(kIconUrl);  // asked twice before it arrives: fetched once
    ASSERT_EQ(rig.transport.PendingCount(), 1u);
    rig.Deliver();
    // Attaching to an empty database adds nothing to this count; the one delivered picture
    // accounts for it.
    EXPECT_EQ(updates, 1);
    ASSERT_NE(icons.For(kIconUrl), nullptr);
    EXPECT_EQ(icons.For(kIconUrl)->Name(), "game_icon");
    // Only the URL's own image: others, and no URL at all, keep the default.
    for (const char* url : {"", "http://127.0.0.1:8787/static/icons/other.jpg", "game_icon"})
        EXPECT_EQ(icons.For(url) == rig.defaultIcon, std::string(url) != "game_icon") << url;
}

TEST(IconSetTest, ALaterSetStartsFromTheKeptPicturesAndWithoutADatabaseGivesDefaults) {
    CacheRig rig;
    {
        // The inner scope destroys this set while the rig lives on, so the picture has to survive
        // in the database.
        IconSet first(&rig.database, rig.defaultIcon);
        first.Attach(*rig.owner, {});
        first.Request(kIconUrl);
        rig.Deliver();
    }
    // The first set has stopped listening: a later download reaches only the second.
    IconSet second(&rig.database, rig.defaultIcon);
    int updates = 0;
    ASSERT_TRUE(second.Attach(*rig.owner, [&] { ++updates; }));
    EXPECT_EQ(second.For(kIconUrl)->Name(), "game_icon") << "the kept picture was not taken";
    second.Request("http://127.0.0.1:8787/static/icons/later.jpg");
    rig.Deliver();
    // Taking over the kept game_icon in Attach is not counted as an update; only later.jpg is.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(second.For("http://127.0.0.1:8787/static/icons/later.jpg")->Name(), "later");

    IconSet none(nullptr, rig.defaultIcon);
    EXPECT_FALSE(none.Attach(*rig.owner, [] { FAIL() << "no database, no updates"; }));
    none.Request(kIconUrl);
    EXPECT_EQ(rig.transport.PendingCount(), 0u);
    EXPECT_EQ(none.For(kIconUrl), rig.defaultIcon);
}

}  // namespace
}  // namespace kavo::testing
