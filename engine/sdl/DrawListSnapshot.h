#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/DrawList.h"

namespace engine {

// A copy of what a draw list shows, to tell whether the next frame would put exactly the same
// pixels on the screen: the same commands, positions and texture coordinates, and colours equal
// to the byte. It keeps values only (sprites by id, text runs by content), never the
// list's pointers, which may dangle by the time the next frame is compared.
class DrawListSnapshot {
  public:
    // Whether `list` draws exactly what the snapshot holds. False before the first Take.
    bool Matches(const DrawList& list) const;
    // Keeps what `list` draws.
    void Take(const DrawList& list);
    // Forgets it, so that the next frame is drawn whatever it holds.
    void Forget() { taken_ = false; }

  private:
    struct Command {
        DrawCommand::Kind kind;
        BlendMode blend;
        bool clipped;
        Rect clip;
        uint64_t sprite;  // sprite id, 0 for none
        uint32_t firstIndex, indexCount;
        Vector2 origin, axisX, axisY;
        Color color;
    };
    static Command Describe(const DrawCommand& c);

    bool taken_ = false;
    std::vector<Command> commands_;
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<TextRunData> texts_;  // of the text commands, in order
};

}  // namespace engine
