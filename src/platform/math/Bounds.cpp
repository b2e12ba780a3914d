/*
 * Does box maths on centre and half sizes: growing rebuilds them from the corners, while the tests
 * compare centre distances per axis.
 */
#include "platform/math/Bounds.h"

#include <glm/common.hpp>

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    center = (min + max) * 0.5f;
    extents = glm::abs(max - min) * 0.5f;
}

// A default box is the single point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(const Vector3& point) { SetMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) { SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max())); }

bool Bounds::Contains(const Vector3& point) const {
    return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(glm::abs(other.center - center), extents + other.extents));
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    // The transformed half sizes are the absolute matrix applied to the half sizes.
    Bounds result;
    result.center = Vector3(matrix * Vector4(center, 1.f));
    // Sums onto zeroed extents; glm indexes column first. A 45° yaw turns x and z half sizes of 1
    // into about 1.41.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.extents[row] += glm::abs(matrix[column][row]) * extents[column];
    return result;
}
