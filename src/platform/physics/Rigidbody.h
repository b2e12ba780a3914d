#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Types.h"

class btCompoundShape;
class btRigidBody;
class Collider;
struct KinematicMotion;

/// How AddForce's vector is read.
enum class ForceMode {
    Force,           ///< newtons, applied over the next step
    Acceleration,    ///< m/s², over the next step, whatever the mass
    Impulse,         ///< N·s, at once at the next step
    VelocityChange,  ///< m/s, at once at the next step, whatever the mass
};

/// World axes a body may not move along or turn about; combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) & int(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~int(a) & int(RigidbodyConstraints::FreezeAll));
}

/// Discrete bodies may tunnel through thin colliders at speed; the continuous modes sweep them.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

/// Puts its object under the physics simulation: after each fixed step a dynamic body writes its pose to the
/// transform; writing the transform teleports it (a kinematic body is moved instead, pushing what it meets).
/// Its shape is made of the colliders on its object and its children that have no nearer body. The centre of
/// mass is the object's origin. In the world while enabled on an active object.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms, more than zero.
    float mass() const { return m_Mass; }
    void SetMass(float mass);
    /// Linear damping per second: the velocity shrinks by drag × dt each step.
    float drag() const { return m_Drag; }
    void SetDrag(float drag);
    /// Angular damping per second, as drag.
    float angularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float angularDrag);
    /// Whether the world's gravity pulls this body.
    bool useGravity() const { return m_UseGravity; }
    void SetUseGravity(bool useGravity);
    /// A kinematic body ignores forces and follows its transform. Switched back to dynamic it starts from the
    /// velocities set while it was kinematic (zero when none was), never from how its transform moved.
    bool isKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool isKinematic);
    RigidbodyConstraints constraints() const { return m_Constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode collisionDetectionMode() const { return m_CollisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    /// Radians per second; faster spins are clamped (7 by default).
    float maxAngularVelocity() const { return m_MaxAngularVelocity; }
    void SetMaxAngularVelocity(float maxAngularVelocity);
    /// Friction of the body's surface, 0 (ice) and up; a contact takes the product of both sides' frictions.
    /// Static colliders have 0.6.
    float friction() const { return m_Friction; }
    void SetFriction(float friction);

    /// m/s in world space. Setting it wakes the body; frozen axes stay zero. While kinematic the body reads as
    /// moving with its transform, and a velocity set is kept for the switch back to dynamic.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about world axes, as velocity.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    /// Accumulated and applied at the next step; wakes the body. Ignored while kinematic.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// As AddForce, with the torque of a force applied at a world point.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// A push away from explosionPosition along the line to the body's centre, lifted by moving the explosion
    /// upwardsModifier metres down for the direction; its strength falls linearly from explosionForce at the
    /// centre to zero at explosionRadius (no fall-off for a radius of zero or less).
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    /// Stops the body until something touches it or it is woken; asked before the body has entered the
    /// world (in Awake or Start), the body enters it asleep.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Visit(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPlacementChanged() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    bool InWorld() const { return m_Body != nullptr; }
    /// Writes the freezes into the Bullet body as linear and angular factors.
    void ApplyConstraints();
    void ApplyGravity(const Vector3& gravity);

    float m_Mass = 1;
    float m_Drag = 0;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    RigidbodyConstraints m_Constraints = RigidbodyConstraints::None;
    CollisionDetectionMode m_CollisionDetectionMode = CollisionDetectionMode::Discrete;
    float m_MaxAngularVelocity = 7;
    bool m_SleepRequested = false;
    float m_Friction = 0.6f;
    // The velocities while the body is out of the world or kinematic; applied when it enters or turns dynamic.
    Vector3 m_Velocity{0, 0, 0};
    Vector3 m_AngularVelocity{0, 0, 0};
    // Pushes waiting for the next step.
    Vector3 m_Force{0, 0, 0}, m_Torque{0, 0, 0}, m_VelocityChange{0, 0, 0}, m_AngularImpulse{0, 0, 0};

    // Kept by the physics world while the body is registered.
    std::unique_ptr<btRigidBody> m_Body;
    std::unique_ptr<btCompoundShape> m_Compound;
    std::unique_ptr<KinematicMotion> m_Motion;
    std::vector<Collider*> m_Colliders;  // solid convex ones, in the order of the compound's children
    std::vector<Collider*> m_Followers;  // triggers and triangle meshes that follow the body
    Vector3 m_StepVelocity{0, 0, 0};     // at the start of the last step, for collision reports
    int m_Slot = -1;
    bool m_Pending = false;
    bool m_Moved = false;  // on the world's list of what the next sync looks at
    bool m_ShapeDirty = false;
    bool m_WasActive = false;
    std::uint32_t m_SyncedVersion = 0;
    int m_SyncedLayer = 0;
};
