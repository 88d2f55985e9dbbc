#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Groups a frame's draw commands into runs that can be baked into one texture each, and says
// in which order the runs are drawn.
//
// A command that looked the same last frame may join an earlier run, drawn before commands
// that came between, as long as it overlaps none of them: where nothing overlaps, order does
// not show. It joins the earliest run that takes it, so a full-screen backdrop gathers every
// unchanged panel that no animation touches, and the animations are drawn over one texture.
// Two commands that overlap are always drawn in their original order.
//
// A command that keeps changing (a pulsing glow, sparks) is kept clear of by all it has
// covered while it kept changing, not only by where it is this frame: otherwise a panel
// would join and leave a run as the sparks pass it, and each change costs a new bake.
class DrawRunPlanner {
  public:
    // Pixel box x0, y0, x1, y1 (SDL pixels, y down); empty when x1 <= x0 or y1 <= y0.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        bool Overlaps(const Box& o) const {
            return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
        }
        bool Contains(const Box& o) const {
            return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1;
        }
        double Area() const {
            return Empty() ? 0.0 : static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0);
        }
    };
    struct Item {
        uint64_t key = 0;       // what the command looks like
        uint64_t identity = 0;  // which graphic it is, however it looks (may repeat)
        Box box;                // where it may draw
        bool bakeable = false;
        // The command paints every pixel of its box with opaque colour.
        bool opaqueCover = false;
    };
    struct Run {
        std::vector<size_t> members;  // item indices, in drawing order
        Box box;
        uint64_t key = 0;
        // Drawn from one texture; otherwise its single member is drawn directly.
        bool baked = false;
        // Its first member paints every pixel of the box opaque, so the bake has no alpha.
        bool opaque = false;
    };

    // Plans the runs for `items` (in the list's drawing order); called once a frame.
    const std::vector<Run>& Plan(const std::vector<Item>& items);
    const std::vector<Run>& Runs() const { return runs_; }

  private:
    // Boxes drawn after a bakeable run began that are not part of it: what a later command
    // must not overlap to join that run.
    struct Open {
        size_t run = 0;
        double memberArea = 0.0;
        std::vector<Box> between;
    };
    bool Joins(const Open& open, const Item& item) const;
    // Where a changing command has been while it kept changing, this frame included.
    Box Reach(const Item& item, uint64_t identity);

    struct Trail {
        Box reach;
        bool changing = false;
    };
    std::vector<Run> runs_;
    std::vector<Open> open_;
    std::unordered_map<uint64_t, Trail> trails_, lastTrails_;  // by identity and repeat
    std::unordered_map<uint64_t, uint32_t> repeats_;
};

}  // namespace engine
