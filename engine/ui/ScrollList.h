#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class RectTransform;
class ScrollRect;

// A vertical list whose cost is what can be seen. It keeps row objects only for the rows that
// fall inside its viewport (and one more), reuses them as the list scrolls, and binds each to
// its item by index; items scrolled out of view have no objects at all, so layout, the draw
// list and hit tests never see them. 3,000 items cost what ten do.
//
// Lives on the viewport, next to the ScrollRect that moves the content; the content is a
// child of the viewport that the list sizes to the total height of its items. Rows are
// children of the content, placed by the list (top-stretched, no layout group), so a row
// lays itself out inside its own rectangle.
//
// Rows sync in LateUpdate (after the ScrollRect moved the content) and again when layout
// sizes the viewport, so the first frame drawn already shows its rows.
class ScrollList final : public Component, public ILayoutController {
  public:
    // Builds the objects of one row object, once.
    using MakeRow = std::function<void(RectTransform& row)>;
    // Shows item `index` in a row object.
    using BindRow = std::function<void(RectTransform& row, size_t index)>;
    // The height of item `index`, in UI units.
    using HeightOf = std::function<float(size_t index)>;

    // The scroll rect and the content are not owned; both must live on this object or below.
    void Setup(ScrollRect& scroll, RectTransform& content, MakeRow make, BindRow bind);
    // One height for every row (default 120), or one per row; spacing between rows and
    // padding above the first and below the last.
    void SetRowHeight(float height);
    void SetRowHeights(HeightOf heightOf);
    void SetSpacing(float spacing);
    void SetPadding(float padding);

    // The number of items; rebinds the rows in view.
    void SetCount(size_t count);
    size_t Count() const { return _count; }
    // Binds the rows in view again (the items' data changed).
    void Refresh();
    // Scrolls so that item `index` is at the top of the view (as far as the content allows).
    void ScrollTo(size_t index);

    ScrollRect& Scroll() const { return *_scroll; }
    RectTransform& Content() const { return *_content; }
    // Top of item `index` below the content's top edge.
    float ItemTop(size_t index) const;
    float ContentHeight() const;
    // The row object that shows item `index`, or null when it is out of view.
    RectTransform* RowFor(size_t index) const;
    // Row objects made so far (in use or waiting to be reused).
    size_t RowObjects() const { return _rows.size(); }
    // The first and one past the last item in view.
    size_t FirstVisible() const { return _first; }
    size_t EndVisible() const { return _end; }

    void SetLayoutHorizontal(const LayoutContext&) override {}
    void SetLayoutVertical(const LayoutContext&) override { Sync(); }

  protected:
    void LateUpdate() override;

  private:
    struct Row {
        RectTransform* rt = nullptr;
        size_t index = 0;
        bool bound = false;
    };
    void Rebuild();  // the item tops after a change of count or heights
    void Sync();
    float Height(size_t index) const;

    ScrollRect* _scroll = nullptr;
    RectTransform* _content = nullptr;
    MakeRow _make;
    BindRow _bind;
    HeightOf _heightOf;
    float _rowHeight = 120.0f;
    float _spacing = 0.0f;
    float _padding = 0.0f;
    size_t _count = 0;
    std::vector<float> _tops;  // per item, only with per-row heights
    std::vector<Row> _rows;
    size_t _first = 0, _end = 0;
    bool _dirty = true;
};

}  // namespace engine
