/*
 * Keeps the physics world informed about one collider: enabling registers it, disabling removes
 * it, and a moved transform is passed on. Setters store their value first and notify the world
 * only while m_Slot shows the collider is registered.
 */
#include "platform/physics/Collider.h"

#include <glm/common.hpp>

#include "platform/core/Archive.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletSupport.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

Collider::Collider() = default;

Collider::~Collider() {
    // The engine can be gone before the collider, so the world is reached only while it exists.
    if (m_Slot >= 0 && Engine::Exists()) PhysicsWorld::Get().RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (m_IsTrigger == isTrigger) return;
    m_IsTrigger = isTrigger;
    if (m_Slot >= 0) PhysicsWorld::Get().ColliderChanged(*this);
}

void Collider::SetCenter(const Vector3& center) {
    if (m_Center == center) return;
    m_Center = center;
    if (m_Slot >= 0) PhysicsWorld::Get().ColliderChanged(*this);
}

void Collider::ShapeChanged() {
    m_ShapeDirty = true;
    if (m_Slot >= 0) PhysicsWorld::Get().ColliderChanged(*this);
}

// The recorded body counts only when the collider is registered and not pending; otherwise the
// hierarchy is searched afresh.
Rigidbody* Collider::attachedRigidbody() const { return m_Slot >= 0 && !m_Pending ? m_Body : FindBody(); }

Rigidbody* Collider::FindBody() const {
    // A disabled body does not end the search; an enabled one further up is still found.
    for (GameObject* object = gameObject(); object; object = object->parent())
        if (auto* body = object->GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

Vector3 Collider::WorldCenter() const { return transform()->TransformPoint(m_Center); }

Vector3 Collider::AbsoluteScale() const { return glm::abs(transform()->lossyScale()); }

void Collider::Visit(Archive& archive) {
    archive.Field("m_IsTrigger", m_IsTrigger);
    archive.Field("m_Center", m_Center);
    // The fields are visited without their setters, so the flag is set here.
    m_ShapeDirty = true;
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(*this); }

void Collider::OnPlacementChanged() { PhysicsWorld::Get().ColliderMoved(*this); }
