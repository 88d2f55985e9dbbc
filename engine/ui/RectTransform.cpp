/*
 * Turns anchors, pivot, offsets and size into rectangles and matrices. Nothing derived is cached:
 * Size() and LocalToWorldMatrix() climb the parent chain on each call, so a changed parent shows
 * at once but deep trees cost more. The offset setters and SetLocalPosition() convert their
 * argument back into anchoredPosition_ and sizeDelta_, using the anchors, pivot and parent of that
 * moment, so those are set first. RectIn() and LocalMatrixIn() repeat the same arithmetic for a
 * parent rectangle the caller already holds, and must stay in step with Size() and
 * localPosition().
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

RectTransform& RectTransform::Create(Scene& scene, std::string name, RectTransform* parent) {
    GameObject& object =
        scene.CreateObject(std::move(name), parent != nullptr ? &parent->gameObject() : nullptr);
    return object.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>())
        return *rt;
    return object.AddComponent<RectTransform>();
}

// Looks at the direct parent object only. If that object has no RectTransform, this element counts
// as a root, even when one exists higher up.
RectTransform* RectTransform::Parent() const {
    GameObject* parent = gameObject().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

// Moves the lower-left corner and leaves the upper-right one in place: the size shrinks by delta
// and the pivot shifts by the rest. With pivot 0.5, size 100 and position 0, a new minimum of -30
// gives delta 20, size 80 and position 10, so the maximum stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 delta = v - offsetMin();
    sizeDelta_ -= delta;
    anchoredPosition_ += Vector2::Scale(delta, Vector2(1.0f - pivot_.x, 1.0f - pivot_.y));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 delta = v - offsetMax();
    sizeDelta_ += delta;
    anchoredPosition_ += Vector2::Scale(delta, pivot_);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    // Each setter keeps the opposite corner, so the second call does not undo the first. Insets of
    // 10 left and 20 right give sizeDelta_.x = -30, and a width of 770 in a parent 800 wide.
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::Place(Vector2 anchorAndPivot, Vector2 size, Vector2 position) {
    anchorMin_ = anchorMax_ = pivot_ = anchorAndPivot;
    sizeDelta_ = size;
    anchoredPosition_ = position;
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* parent = Parent();
    return parent != nullptr ? parent->Size() : Vector2{};
}

Vector2 RectTransform::Size() const {
    if (Parent() == nullptr)
        return sizeDelta_;
    Vector2 ps = ParentSize();
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

// Solves Size() for sizeDelta_: in a parent 400 wide with anchors 0 and 1, a size of 300 stores
// -100. The result holds for the parent's present size; on a stretched axis the element still
// follows later changes.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 ps = Parent() != nullptr ? ParentSize() : Vector2{};
    if (axis == 0) {
        sizeDelta_.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
    }
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = Parent();
    if (parent == nullptr)
        return {};
    // The parent's rectangle has its own pivot at the origin, so pr.x is usually negative. For a
    // parent 200 wide with pivot 0.5, a fraction of 0.25 lands at -100 + 50 = -50.
    Rect pr = parent->rect();
    float fx = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    float fy = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {pr.x + pr.width * fx, pr.y + pr.height * fy};
}

Vector3 RectTransform::localPosition() const {
    return Vector3(AnchorReference() + anchoredPosition_, localZ_);
}

void RectTransform::SetLocalPosition(Vector3 p) {
    anchoredPosition_ = p.xy() - AnchorReference();
    localZ_ = p.z;
}

Matrix4x4 RectTransform::LocalMatrix() const {
    return Matrix4x4::TRS(localPosition(), euler_, scale_);
}

Matrix4x4 RectTransform::LocalToWorldMatrix() const {
    const RectTransform* parent = Parent();
    // The parent's matrix stands on the left, so a point goes through the local transform first
    // and then through each ancestor up to the root.
    return parent != nullptr ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vector3 RectTransform::InverseTransformPoint(Vector3 world) const {
    Matrix4x4 inv;
    LocalToWorldMatrix().TryInverse(inv);
    return inv.MultiplyPoint(world);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    Matrix4x4 w = LocalToWorldMatrix();
    return {w.MultiplyPoint({r.xMin(), r.yMin(), 0}), w.MultiplyPoint({r.xMin(), r.yMax(), 0}),
            w.MultiplyPoint({r.xMax(), r.yMax(), 0}), w.MultiplyPoint({r.xMax(), r.yMin(), 0})};
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    return LocalToWorldMatrix().ScreenToPlane(screen, local);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    if (!ScreenPointToLocal(screen, local))
        return false;
    Rect r = rect();
    // Tested in local space, so rotation and scale are respected. All four edges count as inside,
    // unlike Rect::Contains, which leaves out the maximum ones.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Rect RectTransform::RectIn(const Rect* parentRect) const {
    Vector2 s = sizeDelta_;
    if (parentRect != nullptr) {
        s.x += parentRect->width * (anchorMax_.x - anchorMin_.x);
        s.y += parentRect->height * (anchorMax_.y - anchorMin_.y);
    }
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Matrix4x4 RectTransform::LocalMatrixIn(const Rect* parentRect) const {
    Vector2 ref;
    if (parentRect != nullptr) {
        float fx = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
        float fy = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
        ref = {parentRect->x + parentRect->width * fx, parentRect->y + parentRect->height * fy};
    }
    return Matrix4x4::TRS(Vector3(ref + anchoredPosition_, localZ_), euler_, scale_);
}

}  // namespace engine
