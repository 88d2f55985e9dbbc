/*
 * Tells whether a new draw list would look the same as the one last taken, by comparing flattened
 * commands, text runs, vertices and indices. Take and Matches both pass commands through Describe,
 * so the two sides are normalised alike. Text contents sit in a list of their own, walked in step
 * with the text commands. Colours are compared as bytes, positions and texture coordinates as they
 * are.
 */
#include "engine/sdl/DrawListSnapshot.h"

#include <algorithm>

namespace engine {

namespace {

// Colours reach the screen as bytes: a colour that moves less than a step (a slow fade) puts
// the same pixels there.
bool SameBytes(Color a, Color b) {
    return Color::ToByte(a.r) == Color::ToByte(b.r) && Color::ToByte(a.g) == Color::ToByte(b.g) &&
           Color::ToByte(a.b) == Color::ToByte(b.b) && Color::ToByte(a.a) == Color::ToByte(b.a);
}

bool SameVertex(const UIVertex& a, const UIVertex& b) {
    return a.position == b.position && a.uv == b.uv && SameBytes(a.color, b.color);
}

}  // namespace

DrawListSnapshot::Command DrawListSnapshot::Describe(const DrawCommand& c) {
    Command d{};
    d.kind = c.kind;
    d.blend = c.blend;
    d.clipped = c.clipped;
    // An unused clip, like the text fields of other kinds below, stays at its default, so leftover
    // values in it cannot make two equal-looking commands differ.
    d.clip = c.clipped ? c.clip : Rect{};
    d.sprite = c.sprite != nullptr ? c.sprite->Id() : 0;
    d.firstIndex = c.firstIndex;
    d.indexCount = c.indexCount;
    if (c.kind == DrawCommand::Kind::Text) {
        d.origin = c.origin;
        d.axisX = c.axisX;
        d.axisY = c.axisY;
        d.color = c.color;
    }
    return d;
}

bool DrawListSnapshot::Matches(const DrawList& list) const {
    if (!taken_)
        return false;
    const auto& commands = list.Commands();
    // The sizes must agree before anything else: the loop indexes commands_ by position, and
    // std::equal at the end reads as many vertices from the list as the snapshot holds.
    if (commands.size() != commands_.size() || list.Vertices().size() != vertices_.size() ||
        list.Indices() != indices_)
        return false;
    // Counts text commands only: if commands 1 and 3 are text, command 3 is compared with
    // texts_[1].
    size_t text = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        const Command d = Describe(c);
        const Command& was = commands_[i];
        if (!(d.kind == was.kind && d.blend == was.blend && d.clipped == was.clipped &&
              d.clip == was.clip && d.sprite == was.sprite && d.firstIndex == was.firstIndex &&
              d.indexCount == was.indexCount && d.origin == was.origin && d.axisX == was.axisX &&
              d.axisY == was.axisY && SameBytes(d.color, was.color)))
            return false;
        if (c.kind == DrawCommand::Kind::Text) {
            // A text command without its run draws nothing; one with it draws its content.
            const TextRunData empty;
            const TextRunData& run = c.text != nullptr ? *c.text : empty;
            if (text >= texts_.size() || !(run.font == texts_[text].font) ||
                run.text != texts_[text].text)
                return false;
            ++text;
        }
    }
    return std::equal(vertices_.begin(), vertices_.end(), list.Vertices().begin(), SameVertex);
}

void DrawListSnapshot::Take(const DrawList& list) {
    taken_ = true;
    commands_.clear();
    texts_.clear();
    for (const DrawCommand& c : list.Commands()) {
        commands_.push_back(Describe(c));
        // A text command without a run still adds an empty entry, which keeps texts_ in step with
        // the text commands.
        if (c.kind == DrawCommand::Kind::Text)
            texts_.push_back(c.text != nullptr ? *c.text : TextRunData{});
    }
    vertices_ = list.Vertices();
    indices_ = list.Indices();
}

}  // namespace engine
