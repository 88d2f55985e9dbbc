#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Matrix4x4.h"
#include "engine/ui/Rect.h"

namespace engine {

class Scene;

// The placement of a UI element inside its parent's rectangle, by the usual anchor model:
// - anchorMin and anchorMax are fractions of the parent rectangle; when they differ on an
//   axis the element stretches with its parent on that axis;
// - the size is the anchored span plus sizeDelta;
// - pivot is the fraction of the element's own rectangle that sits at its position, and the
//   point that rotation and scale turn around;
// - anchoredPosition is the pivot's offset from the anchor reference point (the point at the
//   pivot fraction between the two anchors).
// UI space has y upwards. Screen space is in pixels, origin at the bottom-left of the window,
// y upwards; the canvas root maps its space to the screen, so world space is screen space.
// An element without a parent RectTransform (a canvas root) is placed at anchoredPosition
// with size sizeDelta.
class RectTransform final : public Component {
  public:
    // A new active UI object with a RectTransform, as the last child of `parent` (or a root).
    static RectTransform& Create(Scene& scene, std::string name, RectTransform* parent = nullptr);
    // The same for an existing object; returns its RectTransform, adding one when missing.
    static RectTransform& Of(GameObject& object);

    // The RectTransform of the parent object, or null.
    RectTransform* Parent() const;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector3 localEulerAngles() const { return euler_; }
    Vector3 localScale() const { return scale_; }

    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(Vector2 v) { pivot_ = v; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    void SetLocalEulerAngles(Vector3 degrees) { euler_ = degrees; }
    void SetLocalScale(Vector3 s) { scale_ = s; }

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 offsetMax() const {
        return anchoredPosition_ +
               Vector2::Scale(sizeDelta_, Vector2(1.0f - pivot_.x, 1.0f - pivot_.y));
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Anchors at the parent's corners, with the given insets from its edges.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Anchors and pivot at one point of the parent (fractions), with a fixed size.
    void Place(Vector2 anchorAndPivot, Vector2 size, Vector2 position = {});

    // The element's size in its own units.
    Vector2 Size() const;
    // Own rectangle in local space: its pivot at the origin.
    Rect rect() const {
        Vector2 s = Size();
        return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
    }
    // Changes sizeDelta so that the size on one axis (0 = x, 1 = y) becomes `size`.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The pivot's position in the parent's space (z as set).
    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 p);

    Matrix4x4 LocalMatrix() const;
    Matrix4x4 LocalToWorldMatrix() const;
    Vector3 TransformPoint(Vector3 local) const {
        return LocalToWorldMatrix().MultiplyPoint(local);
    }
    Vector3 InverseTransformPoint(Vector3 world) const;
    // World (screen) position of the pivot.
    Vector3 position() const { return TransformPoint(Vector3::Zero()); }
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;

    // The point of this element's plane under a screen point, in local space. False when the
    // element is seen edge-on.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    // True when the screen point falls inside the element's rectangle.
    bool ContainsScreenPoint(Vector2 screen) const;
    // rect() and LocalMatrix() for a known parent rectangle (null for a root): the fast path
    // of tree walks, which know the parent already.
    Rect RectIn(const Rect* parentRect) const;
    Matrix4x4 LocalMatrixIn(const Rect* parentRect) const;

    // World to screen: the projection drops z.
    static Vector2 WorldToScreen(Vector3 world) { return world.xy(); }

  private:
    Vector2 ParentSize() const;
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
    float localZ_ = 0.0f;
    Vector3 euler_{};
    Vector3 scale_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
