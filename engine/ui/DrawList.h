#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Material.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

// One corner of a drawn triangle, in screen pixels (origin bottom-left, y up).
struct UIVertex {
    Vector2 position;
    Vector2 uv;  // 0..1 across the sprite, v from the top
    Color color;
};

// A run of text the backend rasterises once and keeps as a texture. Owned by the Text that
// laid it out; it stays valid until that Text lays out again or is destroyed.
struct TextRunData {
    FontSpec font;
    std::string text;
};

struct DrawCommand {
    enum class Kind : uint8_t { Mesh, Text };
    Kind kind = Kind::Mesh;
    BlendMode blend = BlendMode::Normal;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
    // Mesh: triangles of the list's indices, textured by the sprite (untextured when null).
    const Sprite* sprite = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Text: the run's texture placed by an affine map from texture pixels (x right, y down)
    // to the screen: corner (u, v) lands at origin + axisX * u + axisY * v.
    const TextRunData* text = nullptr;
    Vector2 origin;
    Vector2 axisX;
    Vector2 axisY;
    Color color;
};

// Everything the UI draws in one frame, in drawing order. The UI fills it headlessly; the
// drawing backend turns it into pixels. Consecutive triangles with the same texture, blend
// and clip share one command.
class DrawList {
  public:
    void Clear();

    // A quad given by its corners (bottom-left, top-left, top-right, bottom-right) and the
    // matching texture coordinates.
    void AddQuad(const Sprite* sprite, BlendMode blend, const Vector2 corners[4],
                 const Vector2 uvs[4], Color color, const Rect* clip);
    // Triangles: vertices and indices into them (three a triangle).
    void AddTriangles(const Sprite* sprite, BlendMode blend, const UIVertex* vertices,
                      size_t vertexCount, const uint32_t* indices, size_t indexCount,
                      const Rect* clip);
    void AddText(const TextRunData* run, Vector2 origin, Vector2 axisX, Vector2 axisY, Color color,
                 BlendMode blend, const Rect* clip);

    const std::vector<DrawCommand>& Commands() const { return commands_; }
    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

  private:
    DrawCommand& MeshCommand(const Sprite* sprite, BlendMode blend, const Rect* clip);

    std::vector<DrawCommand> commands_;
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
