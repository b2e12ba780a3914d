#include "platform/render/Frustum.h"

#include <glm/glm.hpp>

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
