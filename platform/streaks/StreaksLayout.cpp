/*
 * Turns streak items into what the views draw: which slots to show, how high the columns are, and
 * which days and rewards are labelled. The functions keep no state and return new values.
 * Previous, TotalLength and NumDays expect a list that has already been validated. Throughout, a
 * pending reward means the last day of Length is not yet claimed.
 */
#include "platform/streaks/StreaksLayout.h"

#include <algorithm>

namespace kavo {

namespace {

// The check matters because front() on an empty vector is undefined.
int32_t FirstReward(const StreaksLayout::Item& item) {
    return item.NextRewards.empty() ? 0 : item.NextRewards.front();
}

}  // namespace

StreaksLayout::Item StreaksLayout::EmptyItem() {
    Item item;
    item.IsEmpty = true;
    item.NextRewards = {0, 0, 0, 0, 0};
    return item;
}

std::vector<StreaksLayout::Item> StreaksLayout::ValidateToday(const std::vector<Item>& items,
                                                              int minGames) {
    std::vector<Item> taken;
    for (size_t i = 0; i < items.size(); ++i) {
        // The first minGames slots are kept even when empty; after them the first empty slot ends
        // the list. With minGames 2, the items A, empty, B, empty, C give A, empty, B.
        if (items[i].IsEmpty && static_cast<int>(i) >= minGames)
            break;
        taken.push_back(items[i]);
    }
    // Claimed apps move to the front with both groups keeping their order. Padding is added
    // afterwards and so stays at the end.
    std::stable_partition(taken.begin(), taken.end(),
                          [](const Item& item) { return item.IsClaimed && !item.IsEmpty; });
    while (static_cast<int>(taken.size()) < minGames)
        taken.push_back(EmptyItem());
    return taken;
}

int32_t StreaksLayout::TotalLength(const std::vector<Item>& validated) {
    int32_t total = 0;
    for (const Item& item : validated)
        if (!item.IsEmpty)
            total += item.Length - (item.HasPendingReward ? 1 : 0);
    return total;
}

StreaksLayout::PreviousColumns StreaksLayout::Previous(const std::vector<Item>& validated,
                                                       int maxPreviousClaims) {
    PreviousColumns out;
    struct Noted {
        int32_t appIndex;
        int32_t remaining;
    };
    std::vector<Noted> noted;
    // Walks from the end, so the last app with more than one day becomes first. This pass gives
    // every such app one entry and is not limited by maxPreviousClaims.
    for (auto it = validated.rbegin(); it != validated.rend(); ++it) {
        if (it->IsEmpty || it->Length <= 1)
            continue;
        if (!out.first)
            out.first = it->AppIndex;
        else
            out.more.push_back(it->AppIndex);
        noted.push_back({it->AppIndex, it->Length - 1});
    }
    // Deals out the remaining days in turns. Take app 1 with Length 3, then app 2 with Length 2,
    // and a maximum of 4: first is 2, more starts as 1, and the rounds extend it to 1, 2, 1, 1.
    while (static_cast<int>(out.more.size()) < maxPreviousClaims) {
        bool added = false;
        for (Noted& n : noted) {
            if (static_cast<int>(out.more.size()) >= maxPreviousClaims)
                break;
            if (n.remaining > 0) {
                --n.remaining;
                out.more.push_back(n.appIndex);
                added = true;
            }
        }
        // Without this the loop would not end once the apps run out of days below the maximum.
        if (!added)
            break;
    }
    return out;
}

std::vector<StreaksLayout::Item> StreaksLayout::ValidateOverall(const std::vector<Item>& items,
                                                                int minGames) {
    std::vector<Item> taken;
    for (size_t i = 0; i < items.size(); ++i) {
        // Past minGames a single gap is kept, and the second of two neighbouring empty slots ends
        // the list. The order is left as it came.
        if (items[i].IsEmpty && static_cast<int>(i) >= minGames && i > 0 && items[i - 1].IsEmpty)
            break;
        taken.push_back(items[i]);
    }
    while (static_cast<int>(taken.size()) < minGames)
        taken.push_back(EmptyItem());
    return taken;
}

int StreaksLayout::NumDays(const std::vector<Item>& validated, int minDays) {
    int days = minDays;
    // A claimed app needs room for one day more: a claimed Length of 7 gives 8 days.
    for (const Item& item : validated)
        days = std::max(days, item.Length + (item.IsClaimed ? 1 : 0));
    return days;
}

StreaksLayout::OverallColumn StreaksLayout::Column(const Item& item, int minDays) {
    OverallColumn out;
    // Counts finished days. A Length of 5 with a pending reward gives 4, so with minDays 7 there
    // are 3 labels: the pending reward and two of the next ones. A column past minDays still gets
    // one label.
    const int32_t k = std::max(0, item.HasPendingReward ? item.Length - 1 : item.Length);
    out.layoutHeight = static_cast<float>(k) * DAY_HEIGHT;
    out.targetHeight = std::max(0.0f, out.layoutHeight - 100.0f);
    const int32_t labels = std::max(1, minDays - k);
    if (item.HasPendingReward)
        out.rewards.push_back(item.PendingRewardAmount);
    for (int32_t reward : item.NextRewards) {
        if (static_cast<int32_t>(out.rewards.size()) >= labels)
            break;
        out.rewards.push_back(reward);
    }
    return out;
}

// Returns a copy, so the caller may keep it after the items are replaced.
StreaksLayout::Item StreaksLayout::ValidateClaimItem(const std::vector<Item>& items,
                                                     std::string_view productID) {
    for (const Item& item : items)
        if (!item.IsEmpty && (productID.empty() || item.Name == productID))
            return item;
    return EmptyItem();
}

// The ring falls on day Length, or on day 1 for a Length of 0. A Length of 7 gives 6, 7 and 8 with
// index 1 ringed.
StreaksLayout::ClaimDays StreaksLayout::Days(const Item& item) {
    const int32_t l = item.Length;
    if (l <= 1)
        return {{1, 2, std::nullopt}, 0};
    if (l == 2)
        return {{1, 2, 3}, 1};
    return {{l - 1, l, l + 1}, 1};
}

// The pending index equals the ringed index from Days, which puts the reward under its day. The
// two must branch on Length alike. A past day has no reward label.
StreaksLayout::ClaimRewards StreaksLayout::Rewards(const Item& item) {
    if (item.Length <= 1)
        return {{item.PendingRewardAmount, FirstReward(item), std::nullopt}, 0};
    return {{std::nullopt, item.PendingRewardAmount, FirstReward(item)}, 1};
}

}  // namespace kavo
