/*
 * Builds a Bullet box and a world-space bounding box from the same absolute size, so a negative
 * edge length acts like its positive value.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/Archive.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletSupport.h"

namespace {
// Bullet rounds boxes off by their margin inside the box; thin boxes need a thinner one.
constexpr float c_BoxMargin = 0.04f;
}  // namespace

void BoxCollider::SetSize(const Vector3& size) {
    if (m_Size == size) return;
    m_Size = size;
    ShapeChanged();
}

Bounds BoxCollider::bounds() const {
    Vector3 half = AbsoluteScale() * glm::abs(m_Size) * 0.5f;
    glm::mat3 axes = glm::mat3_cast(transform()->rotation());
    // Adds up how far each rotated half edge reaches along the world axes: half extents (1, 1, 1)
    // turned 45° about Y give about 1.41 in X and Z, and 1 in Y.
    Vector3 extents = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    return Bounds(WorldCenter(), extents * 2.f);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) {
    Vector3 half = scale * glm::abs(m_Size) * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    float thinnest = std::min({half.x, half.y, half.z});
    // A thinnest half extent of 0.02 gets a margin of 0.01.
    if (thinnest < 2 * c_BoxMargin) box->setMargin(thinnest * 0.5f);
    return box;
}

void BoxCollider::Visit(Archive& archive) {
    Collider::Visit(archive);
    archive.Field("m_Size", m_Size, {0, 10000});
}

REGISTER_COMPONENT(BoxCollider)
