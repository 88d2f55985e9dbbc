#pragma once

#include "engine/core/Math.h"

namespace engine {

// An affine transform of 3D points (the last row is always 0 0 0 1). UI elements use it to go
// between their own space and the screen; z only matters for rotations about x and y, which
// show on screen as a change of width or height.
struct Matrix4x4 {
    // m[row][column]; a point p maps to m * (p, 1).
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    // Rotation by Euler angles in degrees: about z first, then x, then y.
    static Matrix4x4 RotateEuler(Vector3 degrees);
    // Translate * Rotate * Scale.
    static Matrix4x4 TRS(Vector3 translation, Vector3 eulerDegrees, Vector3 scale);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    // Applies only the linear part (no translation).
    Vector3 MultiplyVector(Vector3 v) const;
    Vector2 MultiplyPoint2(Vector2 p) const { return MultiplyPoint(Vector3(p, 0.0f)).xy(); }

    // The inverse of an affine transform; false (and the identity) when it is singular.
    bool TryInverse(Matrix4x4& out) const;

    // Maps a screen point back into the z = 0 plane of this transform's local space (the
    // plane the element lies in). False when the plane is seen edge-on.
    bool ScreenToPlane(Vector2 screen, Vector2& local) const;
};

}  // namespace engine
