#pragma once

namespace engine {

class RectTransform;
class UIRoot;

// The layout pass of one canvas tree: inputs children first and controllers parents first,
// all widths before all heights (so wrapped text knows its width before it reports a height).
class LayoutRebuilder {
  public:
    // `root` may be a part of a canvas tree: it is laid out inside its current rectangle.
    static void Rebuild(RectTransform& root, UIRoot& ui);

    // What the layout elements on an object ask for on an axis (0 = width, 1 = height).
    static float MinSize(const RectTransform& rt, int axis);
    static float PreferredSize(const RectTransform& rt, int axis);
    static float FlexibleSize(const RectTransform& rt, int axis);
    // True when a LayoutElement takes the object out of layout.
    static bool IgnoresLayout(const RectTransform& rt);
};

}  // namespace engine
