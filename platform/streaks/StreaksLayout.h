#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/streaks/StreaksInventory.h"

namespace kavo {

// What the streak views and the claim window show for a list of items, worked out apart from
// any object tree: which columns, in which order, how tall, with which labels. The views build
// their trees from these answers.
class StreaksLayout {
  public:
    using Item = StreaksInventory::Item;

    // A placeholder without an app: every field zero or empty, five zero rewards.
    static Item EmptyItem();

    // The today view's columns: the items up to the first empty one at a position of at
    // least `minGames`, claimed apps first (each group in its order), padded with empty
    // items to `minGames`.
    static std::vector<Item> ValidateToday(const std::vector<Item>& items, int minGames);
    // The days claimed so far over every app: each streak's length, less the pending day.
    static int32_t TotalLength(const std::vector<Item>& validated);
    // The history columns behind the today view's timeline: the app index of the fixed first
    // one (none when no app has a history), then of each further one, at most
    // `maxPreviousClaims` of them beyond one per app with a history.
    struct PreviousColumns {
        std::optional<int32_t> first;
        std::vector<int32_t> more;
    };
    static PreviousColumns Previous(const std::vector<Item>& validated, int maxPreviousClaims);

    // The overall view's rows of apps: the items up to an empty one (at a position of at
    // least `minGames`) that follows another empty one, padded with empty items to `minGames`.
    static std::vector<Item> ValidateOverall(const std::vector<Item>& items, int minGames);
    // Day labels of the overall view: at least `minDays`, and one beyond each claimed streak.
    static int NumDays(const std::vector<Item>& validated, int minDays);
    static constexpr float DAY_HEIGHT = 215.0f;
    // One app's column of the overall view: the fill's layout height, the height its drawing
    // grows to, and the rewards of the days still to come (at most those supplied).
    struct OverallColumn {
        float layoutHeight = 0.0f;
        float targetHeight = 0.0f;
        std::vector<int32_t> rewards;
    };
    static OverallColumn Column(const Item& item, int minDays);

    // The claim window's item: the first non-empty one of `productID` (any non-empty one for
    // an empty ID), else an empty item.
    static Item ValidateClaimItem(const std::vector<Item>& items, std::string_view productID);
    // The claim window's three day markers (a hidden one is empty) and which is outlined.
    struct ClaimDays {
        std::array<std::optional<int32_t>, 3> days;
        int outlined = 0;
    };
    static ClaimDays Days(const Item& item);
    // The rewards under the three markers (a hidden one is empty); the pending one is the
    // reward being claimed.
    struct ClaimRewards {
        std::array<std::optional<int32_t>, 3> rewards;
        int pending = 0;
    };
    static ClaimRewards Rewards(const Item& item);
};

}  // namespace kavo
