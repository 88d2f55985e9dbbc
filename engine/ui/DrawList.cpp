/*
 * Gathers drawing as a list of commands over shared vertex and index arrays. Quads and triangles
 * append their geometry and extend the last command when its state matches; each text run gets its
 * own command.
 */
#include "engine/ui/DrawList.h"

namespace engine {

void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

DrawCommand& DrawList::MeshCommand(const Sprite* sprite, BlendMode blend, const Rect* clip) {
    if (!commands_.empty()) {
        // Only the last command may be extended: joining an earlier one would draw the new
        // triangles beneath whatever came between.
        DrawCommand& last = commands_.back();
        bool sameClip = (clip == nullptr) ? !last.clipped : (last.clipped && last.clip == *clip);
        if (last.kind == DrawCommand::Kind::Mesh && last.sprite == sprite && last.blend == blend &&
            sameClip) {
            return last;
        }
    }
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawCommand::Kind::Mesh;
    c.sprite = sprite;
    c.blend = blend;
    c.clipped = clip != nullptr;
    if (clip != nullptr)
        c.clip = *clip;
    // Taken before the caller appends its indices, so the command's range starts at the first of
    // them.
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    return c;
}

void DrawList::AddQuad(const Sprite* sprite, BlendMode blend, const Vector2 corners[4],
                       const Vector2 uvs[4], Color color, const Rect* clip) {
    DrawCommand& c = MeshCommand(sprite, blend, clip);
    auto base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i], uvs[i], color});
    // With 8 vertices stored before, base is 8 and the triangles are 8, 9, 10 and 8, 10, 11,
    // sharing the diagonal.
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    c.indexCount += 6;
}

void DrawList::AddTriangles(const Sprite* sprite, BlendMode blend, const UIVertex* vertices,
                            size_t vertexCount, const uint32_t* indices, size_t indexCount,
                            const Rect* clip) {
    // Leaves before MeshCommand, so an empty mesh opens no command.
    if (indexCount == 0)
        return;
    DrawCommand& c = MeshCommand(sprite, blend, clip);
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // The caller's indices count from its own first vertex; adding base makes them index the
    // shared array.
    for (size_t i = 0; i < indexCount; ++i)
        indices_.push_back(base + indices[i]);
    c.indexCount += static_cast<uint32_t>(indexCount);
}

void DrawList::AddText(const TextRunData* run, Vector2 origin, Vector2 axisX, Vector2 axisY,
                       Color color, BlendMode blend, const Rect* clip) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawCommand::Kind::Text;
    c.blend = blend;
    c.clipped = clip != nullptr;
    if (clip != nullptr)
        c.clip = *clip;
    c.text = run;
    c.origin = origin;
    c.axisX = axisX;
    c.axisY = axisY;
    c.color = color;
}

}  // namespace engine
