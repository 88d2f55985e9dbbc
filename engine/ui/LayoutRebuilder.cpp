/*
 * Runs layout over a tree of objects and answers what a single object asks for. Rebuild makes four
 * sweeps, in which components first compute their requests and controllers then use them to set
 * rectangles. Between the sweeps, data travels through the components themselves: a parent reads
 * its children's stored results through MinSize, PreferredSize and FlexibleSize, which merge the
 * layout elements on an object.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {

// Children go first because a parent's request is built from results they have already stored. An
// inactive object cuts off its whole subtree.
template <class F>
void PostOrder(GameObject& o, F&& f) {
    if (!o.activeInHierarchy())
        return;
    for (GameObject* c : o.Children())
        PostOrder(*c, f);
    f(o);
}

// Parents go first because a child divides the rectangle its parent has just given it.
template <class F>
void PreOrder(GameObject& o, F&& f) {
    if (!o.activeInHierarchy())
        return;
    f(o);
    for (GameObject* c : o.Children())
        PreOrder(*c, f);
}

// The value of one property among an object's layout elements: highest priority wins, the
// largest among equals; `fallback` when none has an opinion.
template <class Get>
float Property(const RectTransform& rt, Get get, float fallback) {
    float value = fallback;
    // Starts below priority 0, so an element at 0 replaces the fallback. Values 30 and 50 at
    // priority 0 with 20 at priority 1 give 20: the larger number loses to the higher priority. A
    // negative value is skipped before its priority counts.
    int priority = -1;
    for (const auto& c : rt.gameObject().Components()) {
        if (!c->isActiveAndEnabled())
            continue;
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (e == nullptr)
            continue;
        float v = get(*e);
        if (v < 0.0f)
            continue;
        if (e->layoutPriority() > priority) {
            priority = e->layoutPriority();
            value = v;
        } else if (e->layoutPriority() == priority) {
            value = std::max(value, v);
        }
    }
    return value;
}

}  // namespace

float LayoutRebuilder::MinSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Property(
                           rt, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : Property(
                           rt, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutRebuilder::PreferredSize(const RectTransform& rt, int axis) {
    const float min = MinSize(rt, axis);
    const float pref =
        axis == 0 ? Property(
                        rt, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                  : Property(
                        rt, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    // Keeps preferred from falling below min, which callers that interpolate between them rely on:
    // min 80 with preferred 50 yields 80.
    return std::max(min, pref);
}

float LayoutRebuilder::FlexibleSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Property(
                           rt, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : Property(
                           rt, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

bool LayoutRebuilder::IgnoresLayout(const RectTransform& rt) {
    auto* e = rt.gameObject().GetComponent<LayoutElement>();
    // A disabled LayoutElement has no say, so its object stays in layout.
    return e != nullptr && e->isActiveAndEnabled() && e->ignoreLayout();
}

void LayoutRebuilder::Rebuild(RectTransform& root, UIRoot& ui) {
    LayoutContext ctx;
    ctx.root = &ui;
    // A part of a canvas (a row made while its list is laid out) measures at its canvas's
    // scale, as the whole tree does.
    for (GameObject* o = &root.gameObject(); o != nullptr; o = o->Parent()) {
        // The search includes root itself and stops at the nearest canvas above it; without one,
        // the context keeps its default scale.
        if (auto* canvas = o->GetComponent<Canvas>()) {
            ctx.scale = canvas->scaleFactor();
            break;
        }
    }
    auto inputs = [&](int axis) {
        PostOrder(root.gameObject(), [&](GameObject& o) {
            for (const auto& c : o.Components()) {
                if (!c->isActiveAndEnabled())
                    continue;
                if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) {
                    if (axis == 0) {
                        e->CalculateLayoutInputHorizontal(ctx);
                    } else {
                        e->CalculateLayoutInputVertical(ctx);
                    }
                }
            }
        });
    };
    auto controllers = [&](int axis) {
        PreOrder(root.gameObject(), [&](GameObject& o) {
            // Controllers that size their own object run in the first pass, so those in the second
            // pass divide its new size rather than the old one, whatever the component order.
            for (int pass = 0; pass < 2; ++pass) {
                for (const auto& c : o.Components()) {
                    if (!c->isActiveAndEnabled())
                        continue;
                    auto* l = dynamic_cast<ILayoutController*>(c.get());
                    if (l == nullptr || l->SizesItself() != (pass == 0))
                        continue;
                    if (axis == 0) {
                        l->SetLayoutHorizontal(ctx);
                    } else {
                        l->SetLayoutVertical(ctx);
                    }
                }
            }
        });
    };
    // Each placement sweep needs the requests for its own axis. Heights are requested only after
    // widths are set, since a request may depend on the width received.
    inputs(0);
    controllers(0);
    inputs(1);
    controllers(1);
}

}  // namespace engine
