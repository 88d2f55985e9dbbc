#include "engine/sdl/DrawRunPlanner.h"

#include <algorithm>

namespace engine {

namespace {

constexpr uint64_t kRunSeed = 0x5851F42D4C957F2Dull;
// Largest side of a baked texture.
constexpr int kMaxBakeSide = 4096;

uint64_t MixKey(uint64_t key, uint64_t member) {
    return (key ^ member) * 0x100000001B3ull + (key >> 31);
}

DrawRunPlanner::Box Union(const DrawRunPlanner::Box& a, const DrawRunPlanner::Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

bool DrawRunPlanner::Joins(const Open& open, const Item& item) const {
    // A run's texture is worth it while its box stays mostly covered by what it draws.
    const Box grown = Union(runs_[open.run].box, item.box);
    if (grown.Area() > 2.0 * (open.memberArea + item.box.Area()) + 4096.0)
        return false;
    return std::none_of(open.between.begin(), open.between.end(),
                        [&](const Box& b) { return b.Overlaps(item.box); });
}

DrawRunPlanner::Box DrawRunPlanner::Reach(const Item& item, uint64_t identity) {
    Trail trail{item.box, !item.bakeable};
    if (auto last = lastTrails_.find(identity);
        last != lastTrails_.end() && last->second.changing && trail.changing)
        trail.reach = item.box.Empty() ? last->second.reach : Union(last->second.reach, item.box);
    trails_[identity] = trail;
    return trail.reach;
}

const std::vector<DrawRunPlanner::Run>& DrawRunPlanner::Plan(const std::vector<Item>& items) {
    runs_.clear();
    open_.clear();
    std::swap(trails_, lastTrails_);
    trails_.clear();
    repeats_.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // The n-th command of the same graphic this frame keeps its own trail.
        const uint64_t identity = MixKey(item.identity, repeats_[item.identity]++);
        const Box reach = Reach(item, identity);
        size_t placed = SIZE_MAX;
        if (item.bakeable) {
            for (Open& open : open_) {
                if (!Joins(open, item))
                    continue;
                Run& run = runs_[open.run];
                run.box = Union(run.box, item.box);
                run.key = MixKey(run.key, item.key);
                run.members.push_back(i);
                open.memberArea += item.box.Area();
                placed = open.run;
                break;
            }
            if (placed == SIZE_MAX) {
                runs_.push_back({{i}, item.box, item.key ^ kRunSeed, true, false});
                placed = runs_.size() - 1;
                // The new run is only visited after every earlier one: a later command joins
                // the earliest run that takes it.
                open_.push_back({placed, item.box.Area(), {}});
            }
        } else {
            runs_.push_back({{i}, {}, 0, false, false});
            placed = runs_.size() - 1;
        }
        // Every other open run now has this command drawn after it began.
        if (reach.Empty())
            continue;
        for (Open& open : open_) {
            if (open.run != placed)
                open.between.push_back(reach);
        }
    }
    for (Run& run : runs_) {
        run.baked = run.baked && run.members.size() > 1 &&
                    run.box.x1 - run.box.x0 <= kMaxBakeSide &&
                    run.box.y1 - run.box.y0 <= kMaxBakeSide;
        const Item& first = items[run.members.front()];
        run.opaque = run.baked && first.opaqueCover && first.box.Contains(run.box);
    }
    return runs_;
}

}  // namespace engine
