/*
 * Walks a body on legs in fixed steps: the body's velocity is settled first, then the feet follow
 * it. Drive steers towards the target, pushes the body up while a floor is in reach and returns
 * the velocity, from which StepLegs works out how far ahead and how quickly feet swing. Each foot
 * is a small state machine, held in its LegStep, that moves between planted, stepping and
 * dangling. A leg list marked dirty is gathered again before Reset or a fixed step uses it.
 */
#include "platform/legs/LegStepper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/legs/LegStep.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vec.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

REGISTER_COMPONENT(LegStepper)

namespace {
// Feet stand on solid colliders only: a trigger volume is no floor.
std::optional<FloorHit> RaycastFloor(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask) {
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, maxDistance, layerMask, QueryTriggerInteraction::Ignore))
        return std::nullopt;
    return FloorHit{hit.point, hit.normal, hit.distance};
}

// A body with a rigid body is driven through its velocity, so the physics keeps it out of walls.
std::optional<BodyDrive> RigidbodyDrive(Transform& body) {
    Rigidbody* rigidbody = body.gameObject()->GetComponent<Rigidbody>();
    if (!rigidbody) return std::nullopt;
    // The two functions stay in m_Drive and may outlive the rigid body, so they hold a Ref and
    // test it on each call.
    Ref<Rigidbody> weak = rigidbody;
    return BodyDrive{[weak] { return weak ? weak->velocity() : Vector3(0); },
                     [weak](const Vector3& velocity) {
                         if (weak) weak->SetVelocity(velocity);
                     }};
}

}  // namespace

void LegStepper::Visit(Archive& archive) {
    archive.Field("m_Body", m_Body);
    archive.Field("m_Target", m_Target);
    archive.Field("m_MaxSpeed", m_MaxSpeed, {0, 100});
    archive.Field("m_Acceleration", m_Acceleration);
    archive.Field("m_GroundMask", m_GroundMask);
    archive.Field("m_LegReach", m_LegReach);
    archive.Field("m_SupportStiffness", m_SupportStiffness);
    archive.Field("m_SupportDamping", m_SupportDamping);
    archive.Field("m_MaxSupportAcceleration", m_MaxSupportAcceleration);
    archive.Field("m_StepDistance", m_StepDistance);
    archive.Field("m_StepDuration", m_StepDuration);
    archive.Field("m_StepHeight", m_StepHeight);
    archive.Field("m_ProbeAbove", m_ProbeAbove);
    archive.Field("m_ProbeBelow", m_ProbeBelow);
}

Transform* LegStepper::body() const {
    Transform* walked = m_Body.get();
    return walked ? walked : transform();
}

std::vector<LegStep*> LegStepper::legs() const {
    std::vector<LegStep*> live;
    for (const Ref<LegStep>& leg : m_Legs)
        if (leg && leg->isActiveAndEnabled()) live.push_back(leg.get());
    return live;
}

void LegStepper::OnEnable() { MarkForUpdate(); }

// A drive set before Start is kept. With neither that nor a rigid body, m_Drive stays empty and
// Drive moves the transform itself.
void LegStepper::Start() {
    if (!m_Drive.setVelocity)
        if (std::optional<BodyDrive> drive = RigidbodyDrive(*body())) m_Drive = std::move(*drive);
}

// The order of this list matters: CanLift treats legs next to each other in it, and the first and
// last, as neighbours that must not swing together.
void LegStepper::CollectLegs() {
    m_Legs.clear();
    for (LegStep* leg : gameObject()->GetComponentsInChildren<LegStep>())
        if (leg->isActiveAndEnabled()) m_Legs.push_back(leg);
    m_LegsDirty = false;
}

std::optional<FloorHit> LegStepper::Probe(const Vector3& origin, const Vector3& direction, float distance) const {
    return m_Probe ? m_Probe(origin, direction, distance, m_GroundMask)
                   : RaycastFloor(origin, direction, distance, m_GroundMask);
}

// The floor a foot aiming at this point would stand on: searched from above, so that a foot finds the
// top of a ledge it is stepping onto, not its riser.
std::optional<FloorHit> LegStepper::FootHold(const Vector3& idealFoot) const {
    return Probe(idealFoot + Vec3::up * m_ProbeAbove, Vec3::down, m_ProbeAbove + m_ProbeBelow);
}

// Places all feet at once, without arcs and without asking CanLift; a foot with no floor under its
// rest point dangles there.
void LegStepper::Reset() {
    if (m_LegsDirty) CollectLegs();
    Transform& walked = *body();
    Vector3 position = walked.position();
    Quaternion rotation = walked.rotation();
    for (const Ref<LegStep>& ref : m_Legs) {
        LegStep* leg = ref.get();
        if (!leg) continue;
        Vector3 rest = position + rotation * leg->m_RestPoint;
        std::optional<FloorHit> hold = FootHold(rest);
        leg->m_Foot = hold ? hold->point : rest;
        leg->m_State = hold ? LegStep::State::Planted : LegStep::State::Dangling;
    }
}

void LegStepper::FixedUpdate() {
    float dt = Time::fixedDeltaTime();
    if (m_LegsDirty) CollectLegs();
    Transform& walked = *body();
    Vector3 velocity = Drive(walked, dt);
    // The pose is read again here because Drive may have moved the body.
    StepLegs(walked.position(), walked.rotation(), velocity, dt);
}

Vector3 LegStepper::Drive(Transform& walked, float dt) {
    Vector3 position = walked.position();
    Vector3 velocity = m_Drive.velocity ? m_Drive.velocity() : m_OwnVelocity;
    Transform* goal = m_Target.get();
    if (goal) {
        Vector3 flat = goal->position() - position;
        flat.y = 0;
        float distance = Vec3::Magnitude(flat);
        // The fastest speed from which the motor can still stop on the target.
        float wanted = std::min(m_MaxSpeed, std::sqrt(2 * m_Acceleration * distance));
        // Close to the target the wish is zero, which also avoids dividing by a vanishing
        // distance.
        Vector3 desired = distance > 1e-4f ? flat / distance * wanted : Vec3::zero;
        Vector3 horizontal = Vec3::MoveTowards({velocity.x, 0, velocity.z}, desired, m_Acceleration * dt);
        velocity.x = horizontal.x;
        velocity.z = horizontal.z;
    }
    // Support needs a floor within m_LegReach below the body. Without a target the height error is
    // 0, so the legs only carry the weight and damp vertical motion.
    if (Probe(position, Vec3::down, m_LegReach)) {
        float heightError = goal ? goal->position().y - position.y : 0.0f;
        // The legs cancel the world's gravity while they carry the body.
        float lift = -Physics::gravity().y + m_SupportStiffness * heightError - m_SupportDamping * velocity.y;
        // Legs push but never pull. With gravity -9.81, stiffness 20 and a body at rest 1 above
        // its goal, lift is 9.81 - 20 = -10.19, which clamps to 0 and lets the body sink.
        velocity.y += Mathf::Clamp(lift, 0.0f, m_MaxSupportAcceleration) * dt;
    }
    if (m_Drive.setVelocity) {
        m_Drive.setVelocity(velocity);
        return velocity;
    }
    // Without a rigid body the stepper applies the world's gravity itself.
    velocity.y += Physics::gravity().y * dt;
    // Kept for the next step, as no drive remembers the velocity here.
    m_OwnVelocity = velocity;
    walked.SetPosition(position + velocity * dt);
    return velocity;
}

// Decides whether a planted foot may start a step. At most half the legs, but at least one, may be
// off the floor, and neither ring neighbour may be: with four legs, 0 and 2 can swing together
// while 1 and 3 wait. Dangling feet count as lifted, though they start their own steps without
// this check.
bool LegStepper::CanLift(size_t leg) const {
    size_t count = m_Legs.size();
    auto lifted = [&](size_t i) {
        const LegStep* other = m_Legs[i].get();
        return other && (other->m_State == LegStep::State::Stepping || other->m_State == LegStep::State::Dangling);
    };
    size_t inAir = 0;
    for (size_t i = 0; i < count; ++i) inAir += lifted(i) ? 1 : 0;
    if (inAir >= std::max<size_t>(1, count / 2)) return false;
    if (count < 2) return true;
    return !lifted((leg + 1) % count) && !lifted((leg + count - 1) % count);
}

void LegStepper::StepLegs(const Vector3& position, const Quaternion& rotation, const Vector3& velocity, float dt) {
    using State = LegStep::State;
    Vector3 lead(velocity.x, 0, velocity.z);
    float speed = Vec3::Magnitude(lead);
    // Faster walking takes quicker steps: a swing lasts at most half the time a foot stays planted.
    float swing = speed > 1e-3f ? std::min(m_StepDuration, 0.5f * m_StepDistance / speed) : m_StepDuration;
    // Exceeds m_MaxSpeed, so a dangling foot gains on a body walking at that speed.
    float danglingSpeed = m_MaxSpeed + m_StepDistance / m_StepDuration;
    // Fixes the start, landing point and duration for the whole swing; later changes of speed do
    // not alter a step under way.
    auto begin = [&](LegStep& leg, const Vector3& to) {
        leg.m_State = State::Stepping;
        leg.m_StepFrom = leg.m_Foot;
        leg.m_StepTo = to;
        leg.m_StepProgress = 0;
        leg.m_StepTime = swing;
    };
    // A state change counts at once for the legs after it: if neighbours 0 and 1 are both due, 0
    // lifts and 1 is refused in the same pass.
    for (size_t i = 0; i < m_Legs.size(); ++i) {
        LegStep* leg = m_Legs[i].get();
        if (!leg || !leg->isActiveAndEnabled()) continue;
        Vector3 rest = position + rotation * leg->m_RestPoint;
        // Feet land ahead of the rest point by half a swing's travel, so a stride straddles it.
        Vector3 ideal = rest + lead * swing;
        switch (leg->m_State) {
            case State::Unplaced: {
                std::optional<FloorHit> hold = FootHold(rest);
                leg->m_Foot = hold ? hold->point : rest;
                leg->m_State = hold ? State::Planted : State::Dangling;
                break;
            }
            case State::Planted: {
                Vector3 drift = ideal - leg->m_Foot;
                // Only horizontal drift calls for a step, so a body bobbing in place keeps its
                // feet planted.
                drift.y = 0;
                if (rest.y - leg->m_Foot.y > m_ProbeBelow) {
                    leg->m_State = State::Dangling;  // the body has left this foot behind (a jump, a fall)
                } else if (Vec3::Magnitude(drift) > m_StepDistance && CanLift(i)) {
                    if (std::optional<FloorHit> hold = FootHold(ideal))
                        begin(*leg, hold->point);
                    else
                        leg->m_State = State::Dangling;
                }
                break;
            }
            case State::Stepping: {
                // A dt of 0.02 and a step time of 0.25 add 0.08 per fixed step, so the foot lands
                // on the 13th.
                leg->m_StepProgress = std::min(1.0f, leg->m_StepProgress + dt / leg->m_StepTime);
                float s = leg->m_StepProgress;
                const Vector3& from = leg->m_StepFrom;
                const Vector3& to = leg->m_StepTo;
                // Rise first and reach forward later, so the foot clears the edge of a ledge it steps onto.
                float peak = std::max(from.y, to.y) + m_StepHeight;
                float arc = std::sin(Mathf::c_PI * s);
                // The argument runs from 0 to 1 while s goes from 0.2 to 0.8, leaving both ends of
                // the swing to vertical motion.
                float reach = Mathf::SmoothStep(0, 1, (s - 0.2f) / 0.6f);
                leg->m_Foot = Vec3::Lerp(from, to, reach);
                // Both halves meet at the peak, where arc is 1. Stepping from height 0 to 1 with a
                // step height of 0.5, the peak is 1.5; at s = 0.25 the foot is already at about
                // 1.06 but only 2% of the way across.
                leg->m_Foot.y = s < 0.5f ? from.y + (peak - from.y) * arc : to.y + (peak - to.y) * arc;
                if (s >= 1) {
                    // Lands exactly on the foothold, free of rounding left by the sine.
                    leg->m_Foot = to;
                    leg->m_State = State::Planted;
                }
                break;
            }
            case State::Dangling: {
                // Moves before probing, so a step that begins now starts from the foot's new
                // place. The floor is sought under the ideal point, not under the foot.
                leg->m_Foot = Vec3::MoveTowards(leg->m_Foot, ideal, danglingSpeed * dt);
                if (std::optional<FloorHit> hold = FootHold(ideal)) begin(*leg, hold->point);
                break;
            }
        }
    }
}
