#pragma once

namespace engine {

class UIRoot;

// What layout passes need to know.
struct LayoutContext {
    UIRoot* root = nullptr;
    float scale = 1.0f;  // screen pixels per UI unit of the canvas being laid out
};

// Something that tells layout groups how big it would like to be. Values are UI units;
// a negative value means "no opinion". Among several on one object the highest priority wins.
class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    // Called children first, horizontally before vertically (heights may depend on widths).
    virtual void CalculateLayoutInputHorizontal(const LayoutContext&) {}
    virtual void CalculateLayoutInputVertical(const LayoutContext&) {}
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

// Something that sizes or places rectangles: called parents first, after the inputs.
class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal(const LayoutContext&) = 0;
    virtual void SetLayoutVertical(const LayoutContext&) = 0;
    // Controllers that size their own rectangle run before those that place children.
    virtual bool SizesItself() const { return false; }
};

}  // namespace engine
