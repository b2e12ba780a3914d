/*
 * Keeps a body's settings in members and forwards them to its Bullet body and to PhysicsWorld. A
 * setter stores its value first, so it can be called before the body enters the world. Two
 * separate tests then decide what is forwarded: InWorld() guards direct calls on m_Body, while
 * m_Slot >= 0 guards notices to PhysicsWorld. Velocities live in Bullet while the body is dynamic
 * and in the world, otherwise in m_Velocity and m_AngularVelocity. Forces are gathered in four
 * accumulators here and do not touch Bullet's velocities at the call.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Archive.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Vec.h"
#include "platform/physics/BulletSupport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

// The names stand in the order of the enumerators, so reordering either side alone would pair a
// mode with the wrong name.
template <> struct EnumNames<CollisionDetectionMode> {
    static constexpr std::array<std::string_view, 4> names{"Discrete", "Continuous", "ContinuousDynamic",
                                                           "ContinuousSpeculative"};
};

namespace {
/// 1 on the axes the constraints leave free, 0 on the frozen ones.
btVector3 FreeAxes(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    // FreezePositionX | FreezeRotationZ is 2 | 64 = 66, which gives the linear factors (0, 1, 1)
    // and the angular factors (1, 1, 0).
    auto free = [&](RigidbodyConstraints axis) { return (constraints & axis) == axis ? 0.f : 1.f; };
    return {free(x), free(y), free(z)};
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (m_Slot >= 0 && Engine::Exists()) PhysicsWorld::Get().RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negation so that NaN is refused too: mass <= 0 would be false for it. AddForce
    // divides by the mass, so the old value stays when the new one is refused.
    if (!(mass > 0)) {
        Debug::LogError("Rigidbody on '" + name() + "': mass must be more than zero, got " + std::to_string(mass),
                        this);
        return;
    }
    m_Mass = mass;
    if (m_Slot >= 0) PhysicsWorld::Get().BodyShapeChanged(*this);
}

// The order of the arguments matters: std::max returns its first one when the comparison with NaN
// fails, so NaN becomes 0 like a negative drag.
void Rigidbody::SetDrag(float drag) { m_Drag = std::max(0.f, drag); }

void Rigidbody::SetAngularDrag(float angularDrag) { m_AngularDrag = std::max(0.f, angularDrag); }

void Rigidbody::SetFriction(float friction) {
    m_Friction = std::max(0.f, friction);
    if (InWorld()) m_Body->setFriction(m_Friction);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (m_UseGravity == useGravity) return;
    m_UseGravity = useGravity;
    if (InWorld()) ApplyGravity(PhysicsWorld::Get().gravity());
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (m_IsKinematic == isKinematic) return;
    m_IsKinematic = isKinematic;
    if (isKinematic) {
        // Forgets older stored velocities, so a body moving at 5 m/s that is made kinematic and
        // then dynamic again starts at rest unless a velocity was set in between.
        m_Velocity = m_AngularVelocity = Vec3::zero;
    } else if (InWorld()) {
        // Bullet derives a kinematic body's velocity from how its pose moved, and a teleport moves it far in
        // one step: the dynamic body starts from what was set while kinematic instead.
        m_Body->setLinearVelocity(ToBullet(m_Velocity) * m_Body->getLinearFactor());
        m_Body->setAngularVelocity(ToBullet(m_AngularVelocity) * m_Body->getAngularFactor());
    }
    // Comes last, so that the world finds the new flag and the velocities already in place.
    if (m_Slot >= 0) PhysicsWorld::Get().BodyChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Drops bits that stand for no axis: 3 & 126 leaves 2, which is FreezePositionX.
    m_Constraints = constraints & RigidbodyConstraints::FreezeAll;
    if (InWorld()) ApplyConstraints();
}

void Rigidbody::ApplyConstraints() {
    using C = RigidbodyConstraints;
    btVector3 linear = FreeAxes(m_Constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
    btVector3 angular = FreeAxes(m_Constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    m_Body->setLinearFactor(linear);
    m_Body->setAngularFactor(angular);
    // Bullet's factors scale the forces and impulses applied later, not the motion the body
    // already has. With Y frozen, (3, 4, 0) has to be cut to (3, 0, 0) here or the body would go
    // on drifting along Y.
    m_Body->setLinearVelocity(m_Body->getLinearVelocity() * linear);
    m_Body->setAngularVelocity(m_Body->getAngularVelocity() * angular);
}

void Rigidbody::ApplyGravity(const Vector3& gravity) {
    // Needs m_Body. Zero is written rather than the call skipped, because Bullet keeps the last
    // gravity it was given.
    m_Body->setGravity(m_UseGravity && !m_IsKinematic ? ToBullet(gravity) : btVector3(0, 0, 0));
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (m_CollisionDetectionMode == mode) return;
    m_CollisionDetectionMode = mode;
    if (m_Slot >= 0) PhysicsWorld::Get().BodyShapeChanged(*this);
}

void Rigidbody::SetMaxAngularVelocity(float maxAngularVelocity) {
    // A spin the body already has is not touched here; SetAngularVelocity reads the limit at its
    // next call.
    m_MaxAngularVelocity = std::max(0.f, maxAngularVelocity);
}

// A kinematic body in the world answers with Bullet's velocity, so one just stored by SetVelocity
// does not read back.
Vector3 Rigidbody::velocity() const { return InWorld() ? FromBullet(m_Body->getLinearVelocity()) : m_Velocity; }

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!InWorld() || m_IsKinematic) {
        m_Velocity = velocity;
        return;
    }
    m_Body->setLinearVelocity(ToBullet(velocity) * m_Body->getLinearFactor());
    // Setting a velocity does not wake a Bullet body, and a sleeping one is not moved by the step.
    m_Body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return InWorld() ? FromBullet(m_Body->getAngularVelocity()) : m_AngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    // The clamp comes before the frozen axes are removed: with a limit of 7, (6, 8, 0) becomes
    // (4.2, 5.6, 0), and freezing Y then leaves (4.2, 0, 0), not (6, 0, 0).
    Vector3 clamped = Vec3::ClampMagnitude(angularVelocity, m_MaxAngularVelocity);
    if (!InWorld() || m_IsKinematic) {
        m_AngularVelocity = clamped;
        return;
    }
    m_Body->setAngularVelocity(ToBullet(clamped) * m_Body->getAngularFactor());
    m_Body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (m_IsKinematic) return;
    // The four modes reduce to two sums, newtons and m/s. For a mass of 2, an Acceleration of 3
    // adds 6 N and an Impulse of 6 adds 3 m/s. The mass is the one at the time of the call.
    switch (mode) {
        case ForceMode::Force:
            m_Force += force;
            break;
        case ForceMode::Acceleration:
            m_Force += force * m_Mass;
            break;
        case ForceMode::Impulse:
            m_VelocityChange += force / m_Mass;
            break;
        case ForceMode::VelocityChange:
            m_VelocityChange += force;
            break;
    }
    if (InWorld()) m_Body->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    // AddForce has its own check, but without this one the torque below would still pile up on a
    // kinematic body.
    if (m_IsKinematic) return;
    AddForce(force, mode);
    Vector3 arm = position - transform()->position();
    switch (mode) {
        case ForceMode::Force:
            m_Torque += Vec3::Cross(arm, force);
            break;
        case ForceMode::Acceleration:
            m_Torque += Vec3::Cross(arm, force * m_Mass);
            break;
        case ForceMode::Impulse:
            m_AngularImpulse += Vec3::Cross(arm, force);
            break;
        // The angular sum is kept as an impulse, so the mass is multiplied in: 3 m/s on a mass of
        // 2 at a right-angled arm of 1 m adds 6 N·m·s.
        case ForceMode::VelocityChange:
            m_AngularImpulse += Vec3::Cross(arm, force * m_Mass);
            break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    Vector3 center = transform()->position();
    float distance = Vec3::Distance(center, explosionPosition);
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // The fall-off uses the real distance, not the lowered point: a force of 100 with radius 10 at
    // 4 m gives 60.
    float falloff = explosionRadius > 0 ? 1 - distance / explosionRadius : 1;
    Vector3 direction = Vec3::Normalized(center - (explosionPosition - Vector3(0, upwardsModifier, 0)));
    // A body exactly at the lowered point has no direction away from it and would otherwise get no
    // push.
    if (direction == Vec3::zero) direction = Vec3::up;
    AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
    if (m_IsKinematic) return;
    if (!InWorld()) {
        m_SleepRequested = true;
        return;
    }
    // The velocities are cleared before the state changes, or the body would resume its old motion
    // on waking.
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Also takes back a Sleep asked for before the body entered the world.
    m_SleepRequested = false;
    if (InWorld()) m_Body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return InWorld() ? m_Body->getActivationState() == ISLAND_SLEEPING : m_SleepRequested;
}

// Covers the settings alone; velocities, waiting pushes and the sleep request are not visited.
void Rigidbody::Visit(Archive& archive) {
    archive.Field("m_Mass", m_Mass, {1e-4, 1e6});
    archive.Field("m_Drag", m_Drag, {0, 1000});
    archive.Field("m_AngularDrag", m_AngularDrag, {0, 1000});
    archive.Field("m_UseGravity", m_UseGravity);
    archive.Field("m_IsKinematic", m_IsKinematic);
    archive.Field("m_Constraints", m_Constraints);
    archive.Field("m_CollisionDetectionMode", m_CollisionDetectionMode);
    archive.Field("m_MaxAngularVelocity", m_MaxAngularVelocity, {0, 10000});
    archive.Field("m_Friction", m_Friction);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(*this); }

void Rigidbody::OnPlacementChanged() { PhysicsWorld::Get().BodyMoved(*this); }

REGISTER_COMPONENT(Rigidbody)
