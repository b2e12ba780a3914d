/*
 * Registers the joint with the physics world while it is enabled and tells the world when the
 * connected body changes; the constraint itself is left to the world.
 */
#include "platform/physics/FixedJoint.h"

#include "platform/core/Archive.h"
#include "platform/core/Engine.h"
#include "platform/physics/BulletSupport.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

FixedJoint::FixedJoint() = default;

FixedJoint::~FixedJoint() {
    // A slot of zero or more means the world still lists this joint; the engine check skips the
    // removal when the engine no longer exists.
    if (m_Slot >= 0 && Engine::Exists()) PhysicsWorld::Get().RemoveJoint(*this);
}

Rigidbody* FixedJoint::connectedBody() const { return m_ConnectedBody.get(); }

void FixedJoint::SetConnectedBody(Rigidbody* body) {
    if (m_ConnectedBody.get() == body) return;
    m_ConnectedBody = body;
    if (m_Slot >= 0) PhysicsWorld::Get().JointChanged(*this);
}

void FixedJoint::Visit(Archive& archive) { archive.Field("m_ConnectedBody", m_ConnectedBody); }

void FixedJoint::OnEnable() { PhysicsWorld::Get().AddJoint(*this); }

void FixedJoint::OnDisable() { PhysicsWorld::Get().RemoveJoint(*this); }

REGISTER_COMPONENT(FixedJoint)
