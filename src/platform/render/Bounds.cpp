#include "platform/render/Bounds.h"

#include <glm/glm.hpp>

void Bounds::Encapsulate(const Vector3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(const Vector3& point) const {
    Vector3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    // The transformed half sizes are the absolute matrix applied to the half sizes.
    Vector3 newCenter = Vector3(matrix * Vector4(center, 1.f));
    Vector3 newExtents{0, 0, 0};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            newExtents[row] += glm::abs(matrix[column][row]) * extents[column];
    return {newCenter, newExtents};
}

Frustum::Frustum(const Matrix4x4& m) {
    // Gribb–Hartmann: each plane is the fourth row of the matrix plus or minus one of the others.
    Vector4 rows[4];
    for (int r = 0; r < 4; ++r) rows[r] = Vector4(m[0][r], m[1][r], m[2][r], m[3][r]);
    for (int i = 0; i < 3; ++i) {
        m_Planes[i * 2] = rows[3] + rows[i];
        m_Planes[i * 2 + 1] = rows[3] - rows[i];
    }
    for (Vector4& plane : m_Planes) plane /= glm::length(Vector3(plane));
}

bool Frustum::Intersects(const Bounds& bounds) const {
    for (const Vector4& plane : m_Planes) {
        Vector3 normal(plane);
        float reach = glm::dot(glm::abs(normal), bounds.extents);
        if (glm::dot(normal, bounds.center) + plane.w + reach < 0.f) return false;
    }
    return true;
}
