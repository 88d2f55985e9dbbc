/*
 * Builds, combines and inverts affine transforms for column vectors, with translation in the last
 * column. TRS composes a local transform, operator* chains it with others, and the Multiply
 * methods carry points or directions through the result. TryInverse undoes the full 3D mapping,
 * while ScreenToPlane needs only the x and y rows and so works without a full inverse.
 */
#include "engine/ui/Matrix4x4.h"

#include <algorithm>
#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::RotateEuler(Vector3 degrees) {
    const float x = degrees.x * Mathf::kDeg2Rad;
    const float y = degrees.y * Mathf::kDeg2Rad;
    const float z = degrees.z * Mathf::kDeg2Rad;
    Matrix4x4 rx, ry, rz;
    rx.m[1][1] = std::cos(x);
    rx.m[1][2] = -std::sin(x);
    rx.m[2][1] = std::sin(x);
    rx.m[2][2] = std::cos(x);
    ry.m[0][0] = std::cos(y);
    ry.m[0][2] = std::sin(y);
    ry.m[2][0] = -std::sin(y);
    ry.m[2][2] = std::cos(y);
    rz.m[0][0] = std::cos(z);
    rz.m[0][1] = -std::sin(z);
    rz.m[1][0] = std::sin(z);
    rz.m[1][1] = std::cos(z);
    // The rightmost factor acts first, so changing this order changes any rotation about more than
    // one axis.
    return ry * rx * rz;
}

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Vector3 eulerDegrees, Vector3 scale) {
    Matrix4x4 r;
    if (eulerDegrees.x != 0.0f || eulerDegrees.y != 0.0f || eulerDegrees.z != 0.0f) {
        r = RotateEuler(eulerDegrees);
    }
    // Scaling the columns equals multiplying by a scale matrix on the right, so scale acts before
    // rotation. With no rotation, x scale 2 and translation 5, x = 3 maps to 11.
    for (int row = 0; row < 3; ++row) {
        r.m[row][0] *= scale.x;
        r.m[row][1] *= scale.y;
        r.m[row][2] *= scale.z;
    }
    r.m[0][3] = translation.x;
    r.m[1][3] = translation.y;
    r.m[2][3] = translation.z;
    return r;
}

// The product applies `o` first and this matrix second, so a parent belongs on the left of its
// child.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += m[i][k] * o.m[k][j];
            r.m[i][j] = s;
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// `out` must not be this matrix: it is reset to identity before the translation is read from m.
// The determinant is the volume factor, so a uniform scale below about 1e-4 already counts as
// singular.
bool Matrix4x4::TryInverse(Matrix4x4& out) const {
    // Inverse of the 3x3 linear part by cofactors, then the translation.
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    out = Matrix4x4();
    if (std::fabs(det) < 1e-12f)
        return false;
    const float inv = 1.0f / det;
    out.m[0][0] = A * inv;
    out.m[0][1] = -(b * i - c * h) * inv;
    out.m[0][2] = (b * f - c * e) * inv;
    out.m[1][0] = B * inv;
    out.m[1][1] = (a * i - c * g) * inv;
    out.m[1][2] = -(a * f - c * d) * inv;
    out.m[2][0] = C * inv;
    out.m[2][1] = -(a * h - b * g) * inv;
    out.m[2][2] = (a * e - b * d) * inv;
    Vector3 t(m[0][3], m[1][3], m[2][3]);
    // Since q = L * p + t, the inverse translation is -(inverse L * t). Scale 2 with translation
    // 10 gives scale 0.5 and translation -5, taking 16 back to 3.
    Vector3 it = out.MultiplyVector(t);
    out.m[0][3] = -it.x;
    out.m[1][3] = -it.y;
    out.m[2][3] = -it.z;
    return true;
}

bool Matrix4x4::ScreenToPlane(Vector2 screen, Vector2& local) const {
    // Screen projection drops z, so solve the 2x2 system of the local x and y axes' screen
    // images: screen = origin + ax * lx + ay * ly.
    const float ax = m[0][0], ay = m[1][0];
    const float bx = m[0][1], by = m[1][1];
    const float det = ax * by - bx * ay;
    // Edge-on when the two axes are (nearly) parallel on screen.
    // Edge-on when an axis shrinks to (nearly) nothing or the two become parallel on screen.
    const float lenA = std::sqrt(ax * ax + ay * ay), lenB = std::sqrt(bx * bx + by * by);
    // Both limits are relative to the axis lengths, so a small overall scale does not look
    // edge-on. The `<=` also catches two zero axes before the division; `local` is left untouched
    // on failure.
    if (std::min(lenA, lenB) <= 1e-5f * std::max(lenA, lenB) ||
        std::fabs(det) < 1e-5f * lenA * lenB)
        return false;
    const float px = screen.x - m[0][3];
    const float py = screen.y - m[1][3];
    // Cramer's rule: scale 2 and origin (100, 50) take screen point (110, 60) to (5, 5).
    local.x = (px * by - bx * py) / det;
    local.y = (ax * py - px * ay) / det;
    return true;
}

}  // namespace engine
