#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/legs/FloorProbe.h"
#include "platform/math/Types.h"

class Archive;
class LegStep;

/// How the stepper reads and writes the velocity of the body it walks (world units per second).
struct BodyDrive {
    std::function<Vector3()> velocity;
    std::function<void(const Vector3&)> setVelocity;
};

/// Walks a body toward a target on procedurally stepped legs. Each fixed step, while enabled:
/// 1. a horizontal motor accelerates the body toward the target, never beyond the maximum speed, and
///    brakes so as to stop on it;
/// 2. while the floor is within the legs' reach under the body, the legs carry it: they cancel gravity
///    and spring it toward the target's height (they push, never pull, so a jump still flies);
/// 3. every leg (a LegStep below the stepper's object) keeps its foot planted where the floor probe
///    found the floor; a foot that drifts too far from its rest point, led by the body's velocity,
///    steps there with an arc. Neighbouring legs never lift together and at most half of them are
///    in the air, so the legs alternate.
/// The body is driven through a BodyDrive: the body's rigid body in the game. Without one the stepper
/// moves the body's transform itself, with its own velocity and gravity (no collisions).
class LegStepper final : public Component {
public:
    /// The transform walked (null: the stepper's own).
    Transform* body() const;
    void SetBody(Transform* body) { m_Body = body; }
    /// The point walked to; without one the stepper leaves the body's velocity alone.
    Transform* target() const { return m_Target.get(); }
    void SetTarget(Transform* target) { m_Target = target; }

    /// Maximum horizontal speed of the motor, world units per second.
    float speed() const { return m_MaxSpeed; }
    void SetSpeed(float speed) { m_MaxSpeed = speed; }
    /// Layers the legs stand on.
    int groundMask() const { return m_GroundMask; }
    void SetGroundMask(int layerMask) { m_GroundMask = layerMask; }

    /// Replants every foot at its rest point around the body's current pose, cancelling steps in flight.
    void Reset();
    /// Looks for the active legs again before the next step (after legs were added or removed).
    void MarkForUpdate() { m_LegsDirty = true; }
    /// The active legs, in hierarchy order, as of the last step.
    std::vector<LegStep*> legs() const;

    /// Probe used by this stepper (empty: a physics ray cast that ignores triggers).
    void SetFloorProbe(FloorProbe probe) { m_Probe = std::move(probe); }
    /// How the body is moved; set before the first step, or at Start the body's rigid body is used
    /// when it has one.
    void SetBodyDrive(BodyDrive drive) { m_Drive = std::move(drive); }

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Visit(Archive& archive) override;

private:
    std::optional<FloorHit> Probe(const Vector3& origin, const Vector3& direction, float distance) const;
    void CollectLegs();
    Vector3 Drive(Transform& body, float dt);
    void StepLegs(const Vector3& position, const Quaternion& rotation, const Vector3& velocity, float dt);
    bool CanLift(size_t leg) const;
    std::optional<FloorHit> FootHold(const Vector3& idealFoot) const;

    // Tuning.
    Ref<Transform> m_Body;
    Ref<Transform> m_Target;
    float m_MaxSpeed = 10;
    float m_Acceleration = 40;
    int m_GroundMask = ~0;
    float m_LegReach = 2.5f;
    float m_SupportStiffness = 60;
    float m_SupportDamping = 12;
    float m_MaxSupportAcceleration = 80;
    float m_StepDistance = 0.6f;
    float m_StepDuration = 0.2f;
    float m_StepHeight = 0.3f;
    float m_ProbeAbove = 1.5f;
    float m_ProbeBelow = 1.5f;

    // Working state.
    std::vector<Ref<LegStep>> m_Legs;
    bool m_LegsDirty = true;
    FloorProbe m_Probe;
    BodyDrive m_Drive;
    Vector3 m_OwnVelocity{0, 0, 0};
};
