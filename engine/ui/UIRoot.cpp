/*
 * Keeps the canvases of one window sorted and turns them into layout, a draw list and hit-test
 * results. Drawing and hit testing share one depth-first walk that hands transform, alpha, raycast
 * blocking and clip from parent to child, so both see the same inherited state. Layout comes first
 * in a frame, because the walk reads the rectangles it leaves. A new term source, language or
 * measurer raises a version counter, by which texts can tell that what they hold is stale.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

const std::string kDefaultLanguage = "en";

// What a node of the tree inherits from above.
struct NodeState {
    Matrix4x4 world;
    Rect rect;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

// The result is the axis-aligned box around the four transformed corners, so a rotated mask clips
// to more than its own shape: a 100 by 100 square turned 45 degrees gives a box about 141 wide.
Rect ScreenBounds(const Matrix4x4& world, const Rect& r) {
    Vector2 c[4] = {
        world.MultiplyPoint2({r.xMin(), r.yMin()}), world.MultiplyPoint2({r.xMin(), r.yMax()}),
        world.MultiplyPoint2({r.xMax(), r.yMax()}), world.MultiplyPoint2({r.xMax(), r.yMin()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Visits every active object of a canvas tree in drawing order with the state it inherits,
// calling visit(object, state) after the object's own groups and masks are applied.
template <class Visit>
void Walk(GameObject& object, const NodeState& parent, const Rect* parentRect, Visit& visit) {
    if (!object.activeInHierarchy())
        return;
    auto* rt = object.GetComponent<RectTransform>();
    if (rt == nullptr)
        return;
    // A copy, so what this object's groups and masks change reaches its descendants but not its
    // siblings.
    NodeState state = parent;
    state.rect = rt->RectIn(parentRect);
    state.world = parent.world * rt->LocalMatrixIn(parentRect);
    for (const auto& c : object.Components()) {
        if (!c->isActiveAndEnabled())
            continue;
        if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
            // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
            // replaces the inherited values instead, giving 0.5.
            if (group->ignoreParentGroups()) {
                state.alpha = group->alpha();
                state.blocksRaycasts = group->blocksRaycasts();
            } else {
                state.alpha *= group->alpha();
                state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
            }
        } else if (dynamic_cast<const RectMask*>(c.get()) != nullptr) {
            // Nested masks can only narrow the clip. It is set before the visit, so a mask also
            // clips the graphics on its own object.
            Rect bounds = ScreenBounds(state.world, state.rect);
            state.clip = state.clipped ? state.clip.Intersect(bounds) : bounds;
            state.clipped = true;
        }
    }
    // A visitor that returns false skips the whole subtree, not just this object.
    if (!visit(object, state))
        return;
    const Rect ownRect = state.rect;
    for (GameObject* child : object.Children())
        Walk(*child, state, &ownRect, visit);
}

template <class Visit>
void WalkCanvas(Canvas& canvas, Visit& visit) {
    NodeState root;
    Walk(canvas.gameObject(), root, nullptr, visit);
}

}  // namespace

UIRoot::UIRoot() : events_(std::make_unique<EventSystem>(*this)) {}

UIRoot::~UIRoot() {
    // The language subscription captures this, so it has to be removed before the root goes.
    SetTermSource(nullptr);
}

void UIRoot::SetScreenSize(Vector2 pixels) {
    if (pixels.x < 1.0f)
        pixels.x = 1.0f;
    if (pixels.y < 1.0f)
        pixels.y = 1.0f;
    // Compared after clamping, so repeated zero sizes from a minimised window count as unchanged
    // (1 by 1).
    if (pixels == screen_)
        return;
    screen_ = pixels;
    for (Canvas* c : canvases_)
        c->ApplyScreenSize();
}

void UIRoot::SetTermSource(ITermSource* source) {
    // Has to happen while terms_ still points to the old source, which issued the token; 0 means
    // no subscription.
    if (terms_ != nullptr && languageToken_ != 0)
        terms_->LanguageChanged().Unsubscribe(languageToken_);
    terms_ = source;
    languageToken_ = 0;
    ++termVersion_;
    if (terms_ != nullptr)
        languageToken_ = terms_->LanguageChanged().Subscribe([this] { ++termVersion_; });
}

const std::string& UIRoot::LanguageCode() const {
    return terms_ != nullptr ? terms_->LanguageCode() : kDefaultLanguage;
}

void UIRoot::SetTextMeasurer(ITextMeasurer* measurer) {
    measurer_ = measurer;
    ++measurerVersion_;
}

void UIRoot::Register(Canvas* canvas) {
    if (std::find(registration_.begin(), registration_.end(), canvas) == registration_.end()) {
        registration_.push_back(canvas);
    }
    SortCanvases();
}

void UIRoot::Unregister(Canvas* canvas) {
    registration_.erase(std::remove(registration_.begin(), registration_.end(), canvas),
                        registration_.end());
    SortCanvases();
}

void UIRoot::SortCanvases() {
    // Starts again from registration order, so canvases with equal sortingOrder keep that order
    // even after one was raised and lowered again. Sorting the previous result would let old
    // positions leak in.
    canvases_ = registration_;
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
}

void UIRoot::Layout() {
    // Iterates over a copy, since a canvas that registers or unregisters during the rebuild would
    // change canvases_ under the loop.
    for (Canvas* c : std::vector<Canvas*>(canvases_)) {
        c->ApplyScreenSize();
        LayoutRebuilder::Rebuild(c->rectTransform(), *this);
    }
}

void UIRoot::BuildDrawList(DrawList& list) {
    for (Canvas* canvas : canvases_) {
        const float scale = canvas->scaleFactor();
        auto visit = [&](GameObject& object, const NodeState& state) {
            if (state.alpha <= 0.0f)
                return false;  // nothing below can show
            DrawContext ctx;
            ctx.root = this;
            ctx.world = state.world;
            ctx.rect = state.rect;
            ctx.alpha = state.alpha;
            ctx.scale = scale;
            // Points into the walk's own state, so it is valid only while this object is being
            // visited.
            ctx.clip = state.clipped ? &state.clip : nullptr;
            // Clips only shrink on the way down, so an empty one rules out the whole subtree.
            if (state.clipped && state.clip.Empty())
                return false;
            for (const auto& c : object.Components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (g != nullptr && g->isActiveAndEnabled())
                    g->Populate(ctx, list);
            }
            return true;
        };
        WalkCanvas(*canvas, visit);
    }
}

std::vector<Graphic*> UIRoot::HitTest(Vector2 screen) const {
    std::vector<Graphic*> hits;
    for (Canvas* canvas : canvases_) {
        auto* receiver = canvas->GetComponent<GraphicRaycaster>();
        if (receiver == nullptr || !receiver->isActiveAndEnabled())
            continue;
        auto visit = [&](GameObject& object, const NodeState& state) {
            // Outside the clip no descendant can be hit either, so the branch ends here, unlike
            // the raycast check below, which goes on to the children.
            if (state.clipped && !state.clip.Contains(screen))
                return false;
            // A group that ignores its parents may turn hits back on further down.
            if (!state.blocksRaycasts)
                return true;
            for (const auto& c : object.Components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (g != nullptr && g->isActiveAndEnabled() && g->raycastTarget() &&
                    g->Raycast(screen)) {
                    hits.push_back(g);
                }
            }
            return true;
        };
        WalkCanvas(*canvas, visit);
    }
    // Hits were gathered in drawing order, bottom first; callers expect the top-most first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace engine
