#pragma once
#include "platform/math/Types.h"

/// An axis-aligned box: the bounds of colliders, renderers and meshes, and the volume of box queries.
struct Bounds {
    Vector3 center{0, 0, 0};
    /// Half the size along each axis; never negative.
    Vector3 extents{0, 0, 0};

    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);
    /// Grows the box to take in the point.
    void Encapsulate(const Vector3& point);
    /// Grows the box to take in the other box.
    void Encapsulate(const Bounds& other);
    /// Points on the surface count as inside.
    bool Contains(const Vector3& point) const;
    /// Boxes that only touch count as intersecting.
    bool Intersects(const Bounds& other) const;
    /// The box that holds this one after the affine transform (the box of its eight corners).
    Bounds Transformed(const Matrix4x4& matrix) const;
};
