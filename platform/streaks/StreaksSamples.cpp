/*
 * Feeds a streak inventory three made-up apps with their icons, and switches an existing Streaks
 * between the today view, the overall view and the open claim.
 */
#include "platform/streaks/StreaksSamples.h"

#include "engine/core/GameObject.h"
#include "platform/imagecache/SampleIcon.h"
#include "platform/streaks/Claim.h"
#include "platform/streaks/Streaks.h"

namespace kavo {

void StreaksSamples::Fill(StreaksInventory& inventory,
                          const std::function<engine::SpritePtr(const std::string&)>& art) {
    struct Sample {
        const char* name;
        int32_t length;
        bool claimedToday;
        int32_t pending;
        const char* art;
    };
    const Sample samples[] = {
        {kProduct, 4, false, 40, "brain.svg"},
        {"tilestack-2", 3, true, 0, "plus.svg"},
        {"wordhop-3", 1, false, 10, "times.svg"},
    };
    std::vector<IStreaksInventory::Item> items;
    ImageDatabase::ImageMap images;
    for (const Sample& s : samples) {
        IStreaksInventory::Item item;
        item.Name = s.name;
        item.Length = s.length;
        // True only for an app neither claimed today nor holding a pending reward; each of the
        // three samples is one or the other, so it comes out false for all.
        item.NextRewardAvailable = !s.claimedToday && s.pending == 0;
        item.HasPendingReward = s.pending > 0;
        item.PendingRewardAmount = s.pending;
        item.NextRewards = {20, 30, 40, 50, 60, 70, 80, 90, 100};
        // The same name keys the picture in the image map and forms the file name in the URL, so
        // the two have to change together.
        const std::string icon = std::string("sample-streak-") + s.name;
        item.IconUrl = "https://example.invalid/icons/" + icon + ".jpg";
        // The second stands for a downloaded icon: an opaque picture, rounded by the cache.
        images[icon] = items.size() == 1 ? SampleIcon::Photo(icon, 0xFFC83D) : art(s.art);
        // Added only after the icon is chosen, so the size tested above is the index of the
        // current sample: 1 for "tilestack-2".
        items.push_back(item);
    }
    inventory.UpdateImages(images);
    inventory.UpdateInventory(items);
}

bool StreaksSamples::Show(Streaks& streaks, const std::string& name) {
    // An unknown name returns before the view or the claim is touched.
    if (name != kToday && name != kOverall && name != kClaim)
        return false;
    streaks.gameObject().SetActive(true);
    Claim& claim = *streaks.GetView().claim;
    if (name == kClaim) {
        if (!claim.IsOpen())
            claim.Open();
    } else if (claim.IsOpen()) {
        claim.Close();
    }
    streaks.SetView(name != kOverall);
    return true;
}

}  // namespace kavo
