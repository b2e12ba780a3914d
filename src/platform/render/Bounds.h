#pragma once
#include "platform/math/Types.h"

/// An axis-aligned box in world (or mesh) space, given by its centre and half sizes.
struct Bounds {
    Vector3 center{0, 0, 0};
    /// Half the size along each axis; never negative.
    Vector3 extents{0, 0, 0};

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.f; }
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    /// Grows the box to hold the point.
    void Encapsulate(const Vector3& point);
    /// Grows the box to hold the other box.
    void Encapsulate(const Bounds& other);
    bool Contains(const Vector3& point) const;
    /// The box that holds this one after the affine transform (the box of its eight corners).
    Bounds Transformed(const Matrix4x4& matrix) const;
};

/// The six planes of a camera's view volume; planes point inwards (ax + by + cz + d >= 0 inside).
class Frustum {
public:
    /// Planes of a combined projection × view matrix (OpenGL clip space).
    explicit Frustum(const Matrix4x4& viewProjection);
    /// False only when the box lies wholly outside one plane, so it may answer true for boxes just
    /// outside a corner; that errs towards drawing and towards "visible".
    bool Intersects(const Bounds& bounds) const;

private:
    Vector4 m_Planes[6];
};
