/*
 * Derives a capsule's Bullet shape and its world-space bounds from one shared calculation,
 * ScaledDimensions, so both use the same radius and segment. The setters ignore an unchanged value
 * and otherwise mark the shape stale. A direction outside 0 to 2 is refused by its setter but can
 * still arrive through Visit, so the geometry code clamps it.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/core/Archive.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletSupport.h"

void CapsuleCollider::SetRadius(float radius) {
    if (m_Radius == radius) return;
    m_Radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (m_Height == height) return;
    m_Height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Debug::LogError("CapsuleCollider on '" + name() + "': direction must be 0 (X), 1 (Y) or 2 (Z), got " +
                            std::to_string(direction),
                        this);
        return;
    }
    if (m_Direction == direction) return;
    m_Direction = direction;
    ShapeChanged();
}

void CapsuleCollider::ScaledDimensions(const Vector3& scale, float& radius, float& halfSegment) const {
    int axis = std::clamp(m_Direction, 0, 2);
    radius = std::abs(m_Radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // The height includes the caps, so the radius comes off each half: radius 0.5 and height 2 at
    // scale 1 leave 0.5. A height below the diameter leaves 0, which makes a sphere.
    halfSegment = std::max(0.f, std::abs(m_Height) * scale[axis] * 0.5f - radius);
}

Bounds CapsuleCollider::bounds() const {
    float radius = 0, halfSegment = 0;
    ScaledDimensions(AbsoluteScale(), radius, halfSegment);
    Vector3 axis(0);
    axis[std::clamp(m_Direction, 0, 2)] = 1;
    // The caps reach the same distance whichever way the capsule points, so only the segment is
    // rotated.
    Vector3 extents = glm::abs(transform()->rotation() * axis) * halfSegment + Vector3(radius);
    return Bounds(WorldCenter(), extents * 2.f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) {
    if (m_Direction < 0 || m_Direction > 2)
        Debug::LogError("CapsuleCollider on '" + name() + "': m_Direction must be 0, 1 or 2, got " +
                            std::to_string(m_Direction) + "; using the nearest",
                        this);
    float radius = 0, halfSegment = 0;
    ScaledDimensions(scale, radius, halfSegment);
    // Bullet's capsules take the distance between the cap centres, not the full height, hence
    // twice halfSegment.
    switch (std::clamp(m_Direction, 0, 2)) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, halfSegment * 2);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, halfSegment * 2);
        default:
            return std::make_unique<btCapsuleShape>(radius, halfSegment * 2);
    }
}

void CapsuleCollider::Visit(Archive& archive) {
    Collider::Visit(archive);
    archive.Field("m_Radius", m_Radius, {0, 1000});
    archive.Field("m_Height", m_Height, {0, 10000});
    archive.Field("m_Direction", m_Direction);
}

REGISTER_COMPONENT(CapsuleCollider)
