/*
 * Derives both the Bullet sphere and the reported bounds from the absolute radius times the
 * largest scale component, so the two agree.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Archive.h"
#include "platform/physics/BulletSupport.h"

void SphereCollider::SetRadius(float radius) {
    if (m_Radius == radius) return;
    m_Radius = radius;
    ShapeChanged();
}

Bounds SphereCollider::bounds() const {
    Vector3 scale = AbsoluteScale();
    // Radius 0.5 under scale (1, 3, 2) gives 1.5, hence a box 3 wide on each axis.
    float radius = std::abs(m_Radius) * std::max({scale.x, scale.y, scale.z});
    return Bounds(WorldCenter(), Vector3(radius * 2.f));
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) {
    return std::make_unique<btSphereShape>(std::abs(m_Radius) * std::max({scale.x, scale.y, scale.z}));
}

void SphereCollider::Visit(Archive& archive) {
    Collider::Visit(archive);
    archive.Field("m_Radius", m_Radius, {0, 1000});
}

REGISTER_COMPONENT(SphereCollider)
