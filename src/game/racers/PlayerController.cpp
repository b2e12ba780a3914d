/*
 * Moves a racer along the course as a physics body that either walks on legs or rolls as a ball.
 * The physics step checks for the end of the race, then pushes the body, limits its speed and
 * handles the glide, and calls the fever last. The frame step samples the floor for a walker and
 * sets its target and facing, or spins the ball. The two steps share m_BodyHeight, measured by the
 * floor sampling and read by the physics step, and m_MoveMode, which changes through
 * ChangeMoveMode and RetractLegs.
 */
#include "game/racers/PlayerController.h"

#include <algorithm>

#include "game/flow/Constants.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/PlayerManager.h"
#include "game/meta/IncrementalManager.h"
#include "game/racers/CollisionEventSender.h"
#include "game/racers/FeverController.h"
#include "game/racers/GlideProfileData.h"
#include "game/racers/PlayerColorData.h"
#include "game/racers/PlayerVisual.h"
#include "game/ui/PlayerHUD.h"
#include "game/world/FinishZoneCurrency.h"
#include "game/world/Road.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Archive.h"
#include "platform/core/Layers.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/legs/LegStepper.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineController.h"
#include "platform/tween/DOTween.h"

namespace {
[[maybe_unused]] const bool c_MovementTypeReset =
    ProcessReset::RegisterValue(ProcessReset::Layer::Game, PlayerController::s_MovementType);
}  // namespace

REGISTER_COMPONENT(PlayerController)
REGISTER_COLLISION_HANDLER(PlayerController, HandleCollisionEnterEvent)

namespace {
// A walker slower than this share of its forward speed, this low above the floor, gets this boost: it picks up a
// slow start instead of crawling.
constexpr float c_SlowStartSpeedShare = 0.5f;
constexpr float c_SlowStartMaxHeight = 3;
constexpr float c_SlowStartBoost = 1.5f;
// Below this body height above the floor a racer folds its parachute.
constexpr float c_GlideMinHeight = 4.5f;

// Floor sampling. Under the body: from this far above it, skipping hits closer than the minimum (the cast's own
// start). Ahead: along this direction, from the body raised by the lift and pulled back by the set-back times the
// direction, this far, skipping what lies within the minimum of the origin. The fallback: from this far above
// the walk target, and at least that far above the body.
const Vector3 c_UnderCastLift(0, 1, 0);
constexpr float c_UnderCastMinDistance = 0.001f;
const Vector3 c_AheadCastDirection(0, -0.4f, 0.6f);
const Vector3 c_AheadCastLift(0, 0.5f, 0);
constexpr float c_AheadCastSetBack = 3;
constexpr float c_AheadCastDistance = 4;
constexpr float c_AheadCastMinDistance = 2;
constexpr float c_FallbackCastHeight = 4;
// The walk target follows the floor height, and the body turns to the floor, at these rates per second.
constexpr float c_TargetHeightRate = 12;
constexpr float c_BodyTurnRate = 5;
// Slower than this forward speed (m/s) a jump becomes a forward hop.
constexpr float c_MinJumpForwardSpeed = 4;
}  // namespace

void PlayerController::Visit(Archive& archive) {
    archive.Field("m_Stepper", m_Stepper);
    archive.Field("m_Body", m_Body);
    archive.Field("m_Target", m_Target);
    archive.Field("m_RB", m_RB);
    archive.Field("m_Visual", m_Visual);
    archive.Field("m_SplineController", m_SplineController);
    archive.Field("m_HUD", m_HUD);
    archive.Field("m_FeverController", m_FeverController);
    archive.Field("m_JumpFX", m_JumpFX);
    archive.Field("m_PerfectStartFX", m_PerfectStartFX);
    archive.Field("m_LightGlideProfile", m_LightGlideProfile);
    archive.Field("m_HeavyGlideProfile", m_HeavyGlideProfile);
    archive.Field("m_ParachuteEndGlideProfile", m_ParachuteEndGlideProfile);
    archive.Field("m_HeightOffset", m_HeightOffset, {0, 10});
    archive.Field("m_ForwardSpeed", m_ForwardSpeed, {0, 100});
    archive.Field("m_MaximumAdvance", m_MaximumAdvance, {0, 20});
    archive.Field("m_VelocityMultiplierOnWalkBackward", m_VelocityMultiplierOnWalkBackward);
    archive.Field("m_WorldLayerMask", m_WorldLayerMask);
    archive.Field("m_JumpForce", m_JumpForce, {0, 100});
    archive.Field("m_JumpWhileBackwardForwardForce", m_JumpWhileBackwardForwardForce, {0, 100});
    archive.Field("m_MinMaxVerticalVelocity", m_MinMaxVerticalVelocity, {-200, 200});
    archive.Field("m_MinMaxVerticalRollingVelocity", m_MinMaxVerticalRollingVelocity, {-200, 200});
    archive.Field("m_AttractionAccel", m_AttractionAccel, {0, 1000});
    archive.Field("m_MaxAttractionForce", m_MaxAttractionForce, {0, 1000});
    archive.Field("m_RotationFactor", m_RotationFactor);
    archive.Field("m_ScriptedRotationFactor", m_ScriptedRotationFactor);
    archive.Field("m_MinimumLegTime", m_MinimumLegTime, {0, 5});
    archive.Field("m_MoveMode", m_MoveMode);
    archive.Field("PlayerColor", PlayerColor);
}

// --- Creation and start -------------------------------------------------------------------------------

void PlayerController::Awake() {
    m_FSM = FSMManager::Instance();
    m_Road = Road::Instance();
    m_World = WorldGenerator::Instance();
    // Saved before any upgrade changes the speed. RefreshIncrementalStats multiplies this value
    // each time; starting from m_ForwardSpeed would pile one upgrade on top of another.
    m_BaseForwardSpeed = m_ForwardSpeed;
    if (LegStepper* stepper = m_Stepper) stepper->SetTarget(m_Target);
    SetSpeed(m_BaseForwardSpeed);
    if (PlayerHUD* hud = m_HUD) hud->SetPlayer(this);
    IsInScriptedMovement = false;
    m_ScriptedMovStartProgress = 2;
    m_JumpModifier = 1;
    Multiplier = 1;
    EndZoneCoins = -1;
    GameModeManager* modes = GameModeManager::Instance();
    m_IsSoloPlayer = modes && modes->IsSoloMode();
    m_LegsOnlyLayerMask = LayerMask::GetMask({"Gameplay/LegsOnly"});
    // Half the collider's height serves as the radius that keeps a solo walker from sinking into
    // legs-only geometry.
    if (Transform* body = m_Body)
        if (auto* collider = body->GetComponent<Collider>()) m_BodyRadius = collider->bounds().extents.y;
    m_CurrencyZoneSubscription = FinishZoneCurrency::onPlayerHitCurrencyZone.Subscribe(
        [this](PlayerController* player) { OnHitCurrencyZone(player); });
}

void PlayerController::Start() {
    ForceUpdateTarget();
    // Makes the glide switch to m_ParachuteEndGlideProfile once the finish line is crossed.
    m_IsNewEndABTest = true;
    // Adds the lock on x to the constraints the body already has, instead of replacing them.
    if (Rigidbody* rb = m_RB; rb && Constants::AbTest::IsOneLaneABTest())
        rb->SetConstraints(rb->constraints() | RigidbodyConstraints::FreezePositionX);
    if (Constants::IsABTestSet(Constants::AbTest::c_Incremental1)) {
        // Has to be set before the call, which returns at once without it.
        m_Incremental = true;
        RefreshIncrementalStats();
    }
}

// --- Small operations -----------------------------------------------------------------------------------

void PlayerController::SetSpeed(float speed) {
    m_ForwardSpeed = speed;
    if (LegStepper* stepper = m_Stepper) stepper->SetSpeed(speed);
}

void PlayerController::SetStartBoost(const Vector3& velocity) {
    // Only stored here: the next unscripted physics step puts it in place of the velocity and
    // clears the flag. A second call before that step replaces the first.
    m_StartBoostVelocity = velocity;
    m_StartBoostFlag = true;
}

// Until this time the vertical speed is not clamped: a call at 10 s with 0.5 lifts the limits
// until 10.5. A later call replaces the end time, even with an earlier one.
void PlayerController::AppliedExternalForce(float time) { VerticalOffLimitTime = Time::time() + time; }

void PlayerController::RefreshIncrementalStats() {
    if (!m_Incremental) return;
    IncrementalManager* upgrades = IncrementalManager::Instance();
    const IncrementalEffectData* effects = upgrades ? upgrades->m_EffectData.get() : nullptr;
    if (!effects) {
        Debug::LogWarning("No upgrade effect data in the scene: upgrade levels have no effect", this);
        return;
    }
    // A base speed of 10 and a stat of 1.2 give 12. SetSpeed passes the result on to the stepper,
    // so that the legs keep up with the body.
    SetSpeed(m_BaseForwardSpeed * effects->m_LegsWalkSpeedStats.GetValue(m_LegsLevel));
    m_GlideForceMultiplier = effects->m_ParachuteStrenghtStats.GetValue(m_ParachuteLevel);
    m_GlideMinVelocityMultiplier = effects->m_ParachuteMinVelocityStats.GetValue(m_ParachuteLevel);
}

bool PlayerController::IsRacing() const {
    const FSMManager* fsm = m_FSM;
    // Without a state machine the racer counts as not racing, and Update goes to
    // OutsideGameUpdate.
    return fsm && fsm->CurrentPhase() == GamePhase::GAME;
}

// --- Physics step -----------------------------------------------------------------------------------------

void PlayerController::FixedUpdate() {
    if (IsRacing() && !Finished) {
        CheckLeftCourse();
        CheckGameEnd();
        // Tested again because CheckGameEnd may just have set it; a racer that has finished must
        // not be pushed in the same step.
        if (!Finished) {
            if (IsInScriptedMovement)
                ScriptedMovementFixedUpdate();
            else
                FixedUpdateUnscriptedMovement();
        }
    }
    // Runs in every physics step, also before the race, after it and during scripted movement.
    AfterMovementFixedUpdate();
}

void PlayerController::AfterMovementFixedUpdate() {
    if (FeverController* fever = m_FeverController) fever->AfterMovementFixedUpdate();
}

void PlayerController::FixedUpdateUnscriptedMovement() {
    Rigidbody* rb = m_RB;
    Transform* body = m_Body;
    if (!rb || !body) return;
    const float dt = Time::fixedDeltaTime();
    const bool walking = m_MoveMode == EPlayerMoveMode::WALK;

    // 1–2. The forward push, and a growing pull toward the floor for a walking racer high above it, so
    // that it comes back down rather than floating on its legs' reach.
    Vector3 push = Vec3::forward;
    if (!walking || m_BodyHeight < c_GroundedHeight) {
        m_CurrentAttractionForce = 0;
    } else {
        // The pull builds up step by step: with m_AttractionAccel at 50 and steps of 0.02 s it
        // grows by 1 each time until it reaches m_MaxAttractionForce. Rolling or coming below
        // c_GroundedHeight sets it back to 0, so the next rise starts gently again.
        m_CurrentAttractionForce = std::min(m_MaxAttractionForce, m_CurrentAttractionForce + m_AttractionAccel * dt);
        push += Vec3::down * m_CurrentAttractionForce;
    }
    if (!HasCrossedFinishLine) {
        PlayerManager* players = PlayerManager::Instance();
        // Scales the pull toward the floor together with the forward push. Past the finish line
        // neither is applied.
        float speedMultiplier = players ? players->GameSpeedMultiplier : 1.0f;
        rb->AddForce(push * speedMultiplier, ForceMode::Acceleration);
    }

    // 3. A start boost replaces the velocity, rolling.
    Vector3 v = rb->velocity();
    if (m_StartBoostFlag) {
        m_StartBoostFlag = false;
        v = m_StartBoostVelocity;
        // The roll may be put off until m_MinimumLegTime is over. m_MoveMode is then still WALK,
        // and the rest of this step treats the racer as a walker, which is why rolling is read
        // after this point.
        if (m_MoveMode != EPlayerMoveMode::ROLL) ChangeMoveMode(EPlayerMoveMode::ROLL);
    }

    // 4–7. Vertical limits, the walking correction (a walker hardly backs off and picks up a slow start),
    // and no sideways speed ever.
    const bool rolling = m_MoveMode == EPlayerMoveMode::ROLL;
    // The modifier widens both ends: limits of -20 and 10 become -30 and 15 at 1.5, so a stronger
    // jump also allows a faster fall.
    Vector2 limits = (rolling ? m_MinMaxVerticalRollingVelocity : m_MinMaxVerticalVelocity) * m_JumpModifier;
    // With m_ForwardSpeed at 10, a walker near the floor at 3 goes to 4.5, and the factor stops
    // once it reaches 5. At exactly 0 the factor changes nothing, and the forward push has to
    // start the racer.
    if (m_MoveMode == EPlayerMoveMode::WALK) {
        if (v.z < 0)
            v.z *= m_VelocityMultiplierOnWalkBackward;
        else if (v.z < m_ForwardSpeed * c_SlowStartSpeedShare && m_BodyHeight < c_SlowStartMaxHeight)
            v.z *= c_SlowStartBoost;
    }
    if (VerticalOffLimitTime < Time::time()) v.y = Mathf::Clamp(v.y, limits.x, limits.y);
    rb->SetVelocity({0, v.y, v.z});

    // 8. The glide. A falling walker opens its parachute; a roller or a racer near the floor closes it.
    const GlideProfileData* profile =
        s_MovementType == EMovementType::GLIDE_HEAVY ? m_HeavyGlideProfile.get() : m_LightGlideProfile.get();
    // If the end profile is not set, profile is null here and no glide force acts after the line.
    if (m_IsNewEndABTest && HasCrossedFinishLine) profile = m_ParachuteEndGlideProfile.get();
    const bool glideType = s_MovementType == EMovementType::GLIDE_LIGHT || s_MovementType == EMovementType::GLIDE_HEAVY;
    // Uses the velocity as already limited above. A rising racer gets neither glide force.
    if (glideType && profile && v.y < 0) {
        rb->AddForce({0, profile->m_GravityAddition, 0}, ForceMode::Acceleration);
        if (!rolling) {
            rb->AddForce({0, profile->m_Force * m_GlideForceMultiplier, 0}, ForceMode::Acceleration);
            Vector3 gliding = rb->velocity();
            // Both numbers together set the fastest fall: -25 with a multiplier of 0.8 gives -20,
            // so a racer falling at -23 is slowed to -20. A smaller multiplier means a slower
            // fall.
            gliding.y = std::max(gliding.y, profile->m_MinimumVelocity * m_GlideMinVelocityMultiplier);
            rb->SetVelocity(gliding);
            // The height check keeps the parachute shut close to the floor although the glide
            // forces already act there, and Gliding keeps OnGlide(true) from being sent again in
            // each step.
            if (m_BodyHeight >= c_GroundedHeight && !Gliding) {
                if (PlayerVisual* visual = m_Visual) visual->OnGlide(true);
                Gliding = true;
            }
        }
    }
    // This side does not look at Gliding: the visual gets OnGlide(false) in every step in which
    // the racer rolls or is low, and has to cope with the repeats.
    if (rolling || !glideType || m_BodyHeight < c_GlideMinHeight) {
        if (PlayerVisual* visual = m_Visual) visual->OnGlide(false);
        Gliding = false;
    }

    // 9. In the solo run legs-only geometry carries the body, which must not sink into it.
    if (m_IsSoloPlayer && !rolling) {
        // The hit counts only when it is less than one radius below the centre. With the body at 5
        // and a radius of 1, a surface at 4.3 lifts the body to 5.3, while one at 3.5 leaves it
        // alone.
        RaycastHit hit;
        Vector3 position = body->position();
        if (Physics::Raycast(position, Vec3::down, hit, Physics::c_Infinity, m_LegsOnlyLayerMask) &&
            hit.point.y > position.y - m_BodyRadius)
            body->SetPosition({position.x, hit.point.y + m_BodyRadius, position.z});
    }
}

// --- Frame step ---------------------------------------------------------------------------------------------

void PlayerController::Update() {
    if (IsRacing() && !Finished && !IsDead) {
        // With m_AlwaysScanWorld a roller samples the floor too, which keeps m_BodyHeight fresh
        // for the physics step. It passes false so that the scan does not turn the ball, whose
        // spin is set below.
        if (m_MoveMode == EPlayerMoveMode::WALK || m_AlwaysScanWorld)
            DefineWalkTargetAndRotation(m_MoveMode == EPlayerMoveMode::WALK);
        if (m_MoveMode == EPlayerMoveMode::ROLL) DefineRollBehaviour();
    } else {
        OutsideGameUpdate();
    }
}

bool PlayerController::GetFloorValues(const Vector3& position, float& height, Vector3& normal, const Vector3& direction,
                                      float distance, float minDistance) {
    // The direction is normalised so that distance and minDistance are in world units whatever its
    // length.
    int count = Physics::RaycastNonAlloc(position, Vec3::Normalized(direction), m_Hits, distance, m_WorldLayerMask);
    const RaycastHit* best = nullptr;
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = m_Hits[size_t(i)];
        // Takes the highest of the hits beyond minDistance, without relying on their order: with
        // floors at 0 and 2 on the ray the result is 2.
        if (hit.distance > minDistance && (!best || hit.point.y > best->point.y)) best = &hit;
    }
    // On a miss the caller still gets usable values, the walk target's present height and a level
    // normal; the false lets it try another cast.
    if (!best) {
        const Transform* target = m_Target;
        height = target ? target->position().y : position.y;
        normal = Vec3::up;
        return false;
    }
    height = best->point.y;
    normal = best->normal;
    return true;
}

void PlayerController::GetFloorValues(float& height, Vector3& normal) {
    // Body and target are used unchecked in this overload, so callers must make sure that both
    // exist, as DefineWalkTargetAndRotation and ForceUpdateTarget do.
    const Vector3 body = m_Body->position();
    GetFloorValues(body + c_UnderCastLift, m_FloorHeights[0], m_FloorNormals[0], Vec3::down, Physics::c_Infinity,
                   c_UnderCastMinDistance);
    // Measured to the floor directly below, not the one ahead. The pull to the floor, the
    // slow-start boost and the parachute all depend on it; if the cast misses, it is the height
    // above the walk target.
    m_BodyHeight = body.y - m_FloorHeights[0];

    // Ahead and down, from behind and above the body, ignoring what lies near that origin (the racer's own
    // surroundings) so that the first floor met ahead is the one the legs head for.
    const Vector3 ahead = c_AheadCastDirection;
    // The origin lies 1.7 above and 1.8 behind the body: 0.5 of lift, plus 3 times the direction
    // taken backwards. With the first 2 units of the ray skipped and its end at 4, it accepts
    // floor from about 0.6 above and 0.1 behind the body to about 0.5 below and 1.5 ahead.
    if (!GetFloorValues(body + c_AheadCastLift - c_AheadCastSetBack * ahead, m_FloorHeights[1], m_FloorNormals[1],
                        ahead, c_AheadCastDistance, c_AheadCastMinDistance)) {
        // Starts above the higher of target and body: with the target at 2 and the body at 5 the
        // cast begins at 9. On a steep drop the target alone could put the origin below the body.
        Vector3 origin = m_Target->position() + Vector3(0, c_FallbackCastHeight, 0);
        origin.y = std::max(origin.y, body.y + c_FallbackCastHeight);
        GetFloorValues(origin, m_FloorHeights[1], m_FloorNormals[1], Vec3::down, Physics::c_Infinity,
                       c_UnderCastMinDistance);
    }
    m_Normal = m_FloorNormals[0];
    m_ForwardNormal = m_FloorNormals[1];
    // The height is that of the floor ahead, so the legs reach for what comes next. The normal is
    // the mean of both floors, which softens the turn at an edge; it is not normalised again.
    height = m_FloorHeights[1];
    normal = (m_FloorNormals[0] + m_FloorNormals[1]) * 0.5f;
}

void PlayerController::DefineWalkTargetAndRotation(bool defineRotation) {
    Transform* body = m_Body;
    Transform* target = m_Target;
    if (!body || !target) return;
    const float dt = Time::deltaTime();
    float height = 0;
    Vector3 normal;
    GetFloorValues(height, normal);
    Vector3 position = body->position();
    // Covers a share of the gap per frame: at 60 frames per second it is 12/60 = 0.2, so a target
    // at 1 heading for 2 moves to 1.2. This keeps steps in the floor from jerking the legs.
    float targetY = Mathf::Lerp(target->position().y, height + m_HeightOffset, dt * c_TargetHeightRate);
    target->SetPosition({position.x, targetY, position.z + m_MaximumAdvance});
    if (defineRotation) {
        // Without its x part the normal can only pitch the racer, not tip it sideways. On level
        // floor, right crossed with (0, 2, 0) gives (0, 0, 2), which is straight ahead.
        normal.x = 0;
        Vector3 facing = Vec3::Cross(Vec3::right, normal + Vec3::up);
        Quaternion goal = Quat::LookRotation({0, facing.y, facing.z}, {0, normal.y, normal.z});
        body->SetRotation(Quat::Slerp(body->rotation(), goal, dt * c_BodyTurnRate));
    }
}

void PlayerController::ForceUpdateTarget() {
    Transform* body = m_Body;
    Transform* target = m_Target;
    if (!body || !target) return;
    // The target goes to the body first because the floor sampling falls back on its position; a
    // place left over from an earlier walk would give a wrong height. The height is then set at
    // once, without the easing used while walking.
    target->SetPosition(body->position());
    float height = 0;
    Vector3 normal;
    GetFloorValues(height, normal);
    Vector3 position = body->position();
    target->SetPosition({position.x, height + m_HeightOffset, position.z});
    Vector3 tangent = Vec3::forward;
    // Without a road or its spline the course is taken to run along z.
    if (const Road* road = m_Road)
        if (const Spline* spline = road->m_RoadSpline)
            tangent = spline->GetTangentWorld(
                spline->GetNearestPointTF(spline->transform()->InverseTransformPoint(target->position())));
    Vector3 facing = Vec3::Cross(tangent, (normal + Vec3::up) * 0.5f);
    body->SetRotation(Quat::LookRotation(facing, normal));
    Vector3 euler = body->localEulerAngles();
    body->SetLocalEulerAngles({euler.x, 0, euler.z});
}

void PlayerController::DefineRollBehaviour() {
    Rigidbody* rb = m_RB;
    if (!rb) return;
    if (!IsInScriptedMovement) {
        // The spin follows the forward speed, so the ball seems to roll on the floor: 10 m/s with
        // a factor of 0.5 gives 5, and moving backward turns it the other way.
        rb->SetAngularVelocity(Vec3::right * rb->velocity().z * m_RotationFactor);
        return;
    }
    if (SplineController* follower = m_SplineController) {
        // In scripted movement the follower's transform is turned by hand, at the speed the curve
        // gives for its place on the path. Time::deltaTime keeps this independent of the frame
        // rate.
        float speed = m_ScriptedMovSpeedCurve.Evaluate(follower->relativePosition());
        follower->transform()->Rotate({m_ScriptedRotationFactor * speed * Time::deltaTime(), 0, 0});
    }
}

// --- Move modes and jump ------------------------------------------------------------------------------

void PlayerController::ChangeMoveMode(EPlayerMoveMode mode) {
    // Requests made during scripted movement are dropped, not kept for later.
    if (IsInScriptedMovement) return;
    // A press is a plain request to walk: a roll still waiting for the minimum leg time must not turn the
    // racer into a ball while the finger is down.
    if (mode == EPlayerMoveMode::WALK) m_PendingRoll.Kill();
    // Must stay below the Kill above: while a roll is waiting the mode is still WALK, so a new
    // press would leave here with that roll still to come.
    if (mode == m_MoveMode) return;
    if (mode == EPlayerMoveMode::ROLL) {
        // Legs out at 10.0 with a minimum of 0.3 and a release at 10.1 leave 0.2 to wait; a
        // release at 10.5 gives -0.2 and rolls at once.
        float delay = m_LegStartTime + m_MinimumLegTime - Time::time();
        // At most one roll waits at a time. Asking again does not push it back, since the delay is
        // counted from m_LegStartTime.
        m_PendingRoll.Kill();
        if (delay <= Mathf::c_Epsilon)
            RetractLegs();
        else
            m_PendingRoll = DOTween::DelayedCall(
                                delay, [this] { RetractLegs(); }, true)
                                .SetTarget(this);
        return;
    }
    // Starts the minimum leg time that a later roll request has to wait for.
    m_LegStartTime = Time::time();
    if (PlayerVisual* visual = m_Visual)
        visual->RetractElements(Vec3::one, 0.1f, true, mode, false);
    else if (LegStepper* stepper = m_Stepper)
        stepper->SetEnabled(true);
    m_MoveMode = EPlayerMoveMode::WALK;
    // Stops the ball's spin, which would otherwise go on turning the body against the rotation set
    // while walking.
    if (Rigidbody* rb = m_RB) rb->SetAngularVelocity(Vec3::zero);
    if (LegStepper* stepper = m_Stepper) stepper->Reset();
}

void PlayerController::RetractLegs() {
    if (PlayerVisual* visual = m_Visual)
        visual->RetractElements(Vec3::zero, 0.3f, false, EPlayerMoveMode::ROLL, false);
    else if (LegStepper* stepper = m_Stepper)
        stepper->SetEnabled(false);
    // The mode changes here and not when the roll is asked for, so during the wait the racer is
    // still driven as a walker.
    m_MoveMode = EPlayerMoveMode::ROLL;
}

void PlayerController::Jump() {
    Rigidbody* rb = m_RB;
    if (!rb) return;
    Vector3 v = rb->velocity();
    // A racer already on its way up gets no second push, and neither the effect nor the fever is
    // told.
    if (v.y > 0) return;
    if (v.z >= c_MinJumpForwardSpeed) {
        // Replaces the vertical speed instead of adding to it, so a falling racer jumps as high as
        // a resting one: from -5, a force of 12 with a modifier of 1.5 gives 18.
        v.y = m_JumpForce * m_JumpModifier;
    } else {
        // Too slow for a jump to carry anywhere: a forward hop instead.
        v.z = m_JumpWhileBackwardForwardForce * m_JumpModifier;
        v.y = 0;
    }
    if (ParticleSystem* fx = m_JumpFX) fx->Play();
    // v is worked out before this call and written after it, so a modifier changed by the fever
    // counts from the next jump, and a velocity set in the call would be overwritten.
    if (FeverController* fever = m_FeverController) fever->OnPlayerJump();
    rb->SetVelocity(v);
}
