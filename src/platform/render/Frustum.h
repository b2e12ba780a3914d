#pragma once
#include "platform/math/Bounds.h"
#include "platform/math/Types.h"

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
