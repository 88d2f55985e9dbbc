#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void ScrollList::Setup(ScrollRect& scroll, RectTransform& content, MakeRow make, BindRow bind) {
    _scroll = &scroll;
    _content = &content;
    _make = std::move(make);
    _bind = std::move(bind);
    _content->SetAnchors({0, 1}, {1, 1});
    _content->SetPivot({0.5f, 1});
    Rebuild();
}

void ScrollList::SetRowHeight(float height) {
    _rowHeight = std::max(1.0f, height);
    _heightOf = nullptr;
    Rebuild();
}

void ScrollList::SetRowHeights(HeightOf heightOf) {
    _heightOf = std::move(heightOf);
    Rebuild();
}

void ScrollList::SetSpacing(float spacing) {
    _spacing = std::max(0.0f, spacing);
    Rebuild();
}

void ScrollList::SetPadding(float padding) {
    _padding = std::max(0.0f, padding);
    Rebuild();
}

void ScrollList::SetCount(size_t count) {
    _count = count;
    Rebuild();
}

void ScrollList::Refresh() {
    for (Row& row : _rows)
        row.bound = false;
    _dirty = true;
    Sync();
}

float ScrollList::Height(size_t index) const {
    return _heightOf ? std::max(1.0f, _heightOf(index)) : _rowHeight;
}

float ScrollList::ItemTop(size_t index) const {
    if (_heightOf)
        return index < _tops.size() ? _tops[index] : ContentHeight();
    return _padding + static_cast<float>(index) * (_rowHeight + _spacing);
}

float ScrollList::ContentHeight() const {
    if (_count == 0)
        return 2.0f * _padding;
    if (_heightOf)
        return _tops.back() + Height(_count - 1) + _padding;
    return 2.0f * _padding + static_cast<float>(_count) * _rowHeight +
           static_cast<float>(_count - 1) * _spacing;
}

void ScrollList::Rebuild() {
    _tops.clear();
    if (_heightOf) {
        _tops.reserve(_count);
        float y = _padding;
        for (size_t i = 0; i < _count; ++i) {
            _tops.push_back(y);
            y += Height(i) + _spacing;
        }
    }
    for (Row& row : _rows)
        row.bound = false;
    _dirty = true;
    if (_content != nullptr) {
        _content->SetSizeDelta({0, ContentHeight()});
        // A list that became shorter than where it was scrolled to jumps back within its
        // ends, rather than springing back over thousands of empty rows.
        const float view = RectTransform::Of(gameObject()).rect().height;
        const float maxOffset = std::max(0.0f, ContentHeight() - view);
        if (_content->anchoredPosition().y > maxOffset) {
            if (_scroll != nullptr)
                _scroll->StopMovement();
            _content->SetAnchoredPosition({_content->anchoredPosition().x, maxOffset});
        }
        Sync();
    }
}

void ScrollList::ScrollTo(size_t index) {
    if (_scroll == nullptr || _content == nullptr)
        return;
    const float view = RectTransform::Of(gameObject()).rect().height;
    const float maxOffset = std::max(0.0f, ContentHeight() - view);
    const float offset = std::clamp(ItemTop(std::min(index, _count)), 0.0f, maxOffset);
    _scroll->StopMovement();
    _content->SetAnchoredPosition({_content->anchoredPosition().x, offset});
    Sync();
}

RectTransform* ScrollList::RowFor(size_t index) const {
    for (const Row& row : _rows) {
        if (row.bound && row.index == index && row.rt->gameObject().activeSelf())
            return row.rt;
    }
    return nullptr;
}

void ScrollList::LateUpdate() {
    Sync();
}

void ScrollList::Sync() {
    if (_content == nullptr)
        return;
    const float view = RectTransform::Of(gameObject()).rect().height;
    // The content's top sits at the viewport's top when its anchored y is 0 and moves up as
    // the list scrolls down; elastic movement may take it past either end.
    const float offset = _content->anchoredPosition().y;
    size_t first = 0, end = 0;
    if (_count > 0 && view > 0.0f) {
        const float top = offset, bottom = offset + view;
        if (_heightOf) {
            auto it = std::upper_bound(_tops.begin(), _tops.end(), top);
            first = it == _tops.begin() ? 0 : static_cast<size_t>(it - _tops.begin()) - 1;
            if (first < _count && _tops[first] + Height(first) <= top)
                ++first;
            auto last = std::lower_bound(_tops.begin(), _tops.end(), bottom);
            end = static_cast<size_t>(last - _tops.begin());
        } else {
            const float pitch = _rowHeight + _spacing;
            const float f = std::floor((top - _padding) / pitch);
            first = f <= 0.0f ? 0 : static_cast<size_t>(f);
            const float e = std::ceil((bottom - _padding) / pitch);
            end = e <= 0.0f ? 0 : static_cast<size_t>(e);
        }
        end = std::min(end, _count);
        first = std::min(first, end);
    }
    if (!_dirty && first == _first && end == _end)
        return;
    _dirty = false;
    _first = first;
    _end = end;

    // Rows that still show an item in view keep it; the others are free for new items.
    std::vector<bool> shown(end - first, false);
    std::vector<Row*> free;
    size_t made = 0;  // row objects new in this sync, at the end of _rows
    for (Row& row : _rows) {
        if (row.bound && row.index >= first && row.index < end && !shown[row.index - first]) {
            shown[row.index - first] = true;
        } else {
            row.bound = false;
            free.push_back(&row);
        }
    }
    for (size_t i = first; i < end; ++i) {
        if (shown[i - first])
            continue;
        Row* row = nullptr;
        if (!free.empty()) {
            row = free.back();
            free.pop_back();
        } else {
            auto& rt = RectTransform::Create(gameObject().scene(),
                                             "Row " + std::to_string(_rows.size()), _content);
            rt.SetAnchors({0, 1}, {1, 1});
            rt.SetPivot({0.5f, 1});
            if (_make)
                _make(rt);
            _rows.push_back({&rt, 0, false});
            ++made;
            row = &_rows.back();
            // The vector may have moved: the free list holds no pointers past this point.
            free.clear();
            for (Row& r : _rows)
                if (!r.bound && &r != row)
                    free.push_back(&r);
        }
        row->index = i;
        row->bound = true;
        if (_bind)
            _bind(*row->rt, i);
    }
    for (Row& row : _rows) {
        row.rt->gameObject().SetActive(row.bound);
        if (row.bound) {
            row.rt->SetSizeDelta({0, Height(row.index)});
            row.rt->SetAnchoredPosition({0, -ItemTop(row.index)});
        }
    }
    // A row made while the list is being laid out (its view just grew) comes after the pass
    // that measured its texts: laid out now, or its labels would be given no height and shrink
    // to fit it, and then keep asking for that shrunken height.
    if (made > 0) {
        Canvas* canvas = nullptr;
        for (GameObject* o = &gameObject(); o != nullptr && canvas == nullptr; o = o->Parent())
            canvas = o->GetComponent<Canvas>();
        if (canvas != nullptr) {
            for (size_t i = _rows.size() - made; i < _rows.size(); ++i)
                LayoutRebuilder::Rebuild(*_rows[i].rt, canvas->Root());
        }
    }
}

}  // namespace engine
