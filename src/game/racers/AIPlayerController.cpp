#include "game/racers/AIPlayerController.h"

#include "game/flow/PlayerManager.h"
#include "game/racers/AIManager.h"
#include "game/racers/AISegment.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vec.h"
#include "platform/physics/Rigidbody.h"

REGISTER_COMPONENT(AIPlayerController)

namespace {
// Behind the start line every racer walks, whatever the hints say.
constexpr float c_StartZ = 0.2f;
// A floor ahead that falls away more steeply than this is worth rolling down, degrees.
constexpr float c_RollSlopeAngle = -8;
// Below this forward speed the racer counts as stalled, m/s; after this long stalled it rolls, s.
constexpr float c_StallSpeed = 0.5f;
constexpr float c_StallTime = 1;

// The rubber band. Racers farther than c_BandDistance from the human racer are pushed or held back.
constexpr float c_BandDistance = 4;
// A racer behind is pushed only while the finish is farther than this, m.
constexpr float c_PushFinishDistance = 130;
// Push forward per unit of skill, m/s².
constexpr float c_PushPerSkill = 0.5f;
// A racer behind by more than this is teleported, m, to this far behind the human racer.
constexpr float c_TeleportDistance = 14;
constexpr float c_TeleportBehind = 10;
// Weak racers are stopped and kicked forward before the teleport's own kick.
constexpr float c_WeakTeleportSkill = 0.4f;
constexpr float c_WeakTeleportImpulse = 5;
constexpr float c_TeleportImpulsePerSkill = 0.5f;
constexpr float c_TeleportImpulseBase = 0.8f;
constexpr float c_TeleportCooldownSpread = 2;
// Hold-back of a racer ahead: per 10 m of lead, per unit of missing skill, m/s².
constexpr float c_HoldBackPerTenMetres = 0.5f;
// Racers weaker than this are always held back a little, m/s².
constexpr float c_WeakSkill = 0.6f;
constexpr float c_WeakHoldBack = 0.2f;
}  // namespace

void AIPlayerController::Visit(Archive& archive) {
    PlayerController::Visit(archive);
    archive.Field("m_WalkMinimumTime", m_WalkMinimumTime);
    archive.Field("m_Skill", m_Skill);
    archive.Field("m_MinMaxSpeed", m_MinMaxSpeed);
    archive.Field("m_SkillToSpeedCurve", m_SkillToSpeedCurve);
    archive.Field("m_MinMaxSpeedModifierIfGood", m_MinMaxSpeedModifierIfGood);
    archive.Field("m_SkillToSpeedModifierCurve", m_SkillToSpeedModifierCurve);
}

void AIPlayerController::Awake() {
    m_AIManager = AIManager::Instance();
    m_PlayerManager = PlayerManager::Instance();
    if (const AIManager* manager = m_AIManager) manager->SetSkillLevel(*this);
    m_BaseSpeed = Mathf::Lerp(m_MinMaxSpeed.x, m_MinMaxSpeed.y, m_SkillToSpeedCurve.Evaluate(m_Skill));
    // Before the base creation, which takes this speed as the racer's base speed.
    SetSpeed(m_BaseSpeed);
    PlayerController::Awake();
    m_AlwaysScanWorld = true;
    m_ChangedLastTime = -m_WalkMinimumTime;
}

// --- Frame step: the driver ---------------------------------------------------------------------------------

void AIPlayerController::Update() {
    const PlayerManager* roster = m_PlayerManager;
    const PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
    float speed = m_BaseSpeed;
    if (human && Rank < human->Rank)
        speed *= Mathf::Lerp(m_MinMaxSpeedModifierIfGood.x, m_MinMaxSpeedModifierIfGood.y,
                             m_SkillToSpeedModifierCurve.Evaluate(m_Skill));
    SetSpeed(speed);

    PlayerController::Update();

    // A dead racer's life cycle holds it walking; a driver that went on would make its legs flicker.
    const Transform* body = m_Body;
    if (!IsRacing() || HasCrossedFinishLine || IsDead || !body) return;
    const float bodyZ = body->position().z;
    const float slopeAngle = Vec3::SignedAngle(forwardNormal(), Vec3::up, Vec3::right);

    if (bodyZ >= m_NextZPosUpdate) {
        AIManager* manager = m_AIManager;
        m_UsedSegment = manager ? manager->GetInfos(bodyZ).GetSegmentToUse(m_Skill, m_NextZPosUpdate) : nullptr;
        if (!manager) m_NextZPosUpdate = -Mathf::c_Infinity;
    }
    if (AISegment* segment = m_UsedSegment)
        FollowSegment(*segment, bodyZ);
    else
        Fallback(bodyZ, slopeAngle);
    RollOutOfStall();
}

void AIPlayerController::FollowSegment(AISegment& segment, float bodyZ) {
    switch (segment.m_Action) {
        case AISegment::EActionType::WALK:
            ChangeMoveMode(EPlayerMoveMode::WALK);
            break;
        case AISegment::EActionType::ROLL:
            ChangeMoveMode(EPlayerMoveMode::ROLL);
            break;
        case AISegment::EActionType::JUMP:
            // Gather speed rolling up to the sweet spot, then take off.
            if (bodyZ < segment.GetWorldSweetSpotZPos()) {
                ChangeMoveMode(EPlayerMoveMode::ROLL);
            } else {
                if (IsGrounded()) Jump();
                ChangeMoveMode(EPlayerMoveMode::WALK);
            }
            break;
        case AISegment::EActionType::NOTHING:
            break;
    }
}

void AIPlayerController::Fallback(float bodyZ, float slopeAngle) {
    if (bodyZ < c_StartZ) {
        ChangeMoveMode(EPlayerMoveMode::WALK);
    } else if (slopeAngle < c_RollSlopeAngle) {
        ChangeMoveMode(EPlayerMoveMode::ROLL);
    } else if (m_MoveMode == EPlayerMoveMode::ROLL && Time::time() - m_ChangedLastTime > m_WalkMinimumTime) {
        m_ChangedLastTime = Time::time();
        ChangeMoveMode(EPlayerMoveMode::WALK);
    }
}

void AIPlayerController::RollOutOfStall() {
    const Rigidbody* rb = m_RB;
    if (rb && rb->velocity().z < c_StallSpeed) {
        m_StuckTime += Time::deltaTime();
        if (m_StuckTime > c_StallTime) ChangeMoveMode(EPlayerMoveMode::ROLL);
    } else {
        m_StuckTime = 0;
    }
}

// --- Physics step: the rubber band --------------------------------------------------------------------------

void AIPlayerController::FixedUpdate() {
    PlayerController::FixedUpdate();
    // Ranks and distances are those of the running race; before and after it they mean nothing.
    if (IsRacing()) RubberBand();
}

void AIPlayerController::RubberBand() {
    const PlayerManager* roster = m_PlayerManager;
    const PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
    const Transform* humanBody = human ? human->m_Body.get() : nullptr;
    const Transform* body = m_Body;
    Rigidbody* rb = m_RB;
    if (!humanBody || !body || !rb) return;
    const float humanZ = humanBody->position().z;
    const float d = std::abs(humanZ - body->position().z);
    const int behind = Rank - human->Rank;
    const float now = Time::time();

    if (behind > 1 && d > c_BandDistance) {
        if (DistanceFromFinish > c_PushFinishDistance)
            rb->AddForce(Vec3::forward * (m_Skill * c_PushPerSkill), ForceMode::Acceleration);
        if (d > c_TeleportDistance && now - m_TeleportTime > c_TeleportCooldown) {
            if (m_Skill < c_WeakTeleportSkill) {
                rb->SetVelocity(Vec3::zero);
                rb->AddForce(Vec3::forward * c_WeakTeleportImpulse, ForceMode::Impulse);
            }
            rb->AddForce(Vec3::forward * (m_Skill * c_TeleportImpulsePerSkill + c_TeleportImpulseBase),
                         ForceMode::Impulse);
            Teleport(humanZ - c_TeleportBehind);
            m_TeleportTime = now + Random::Range(0.0f, c_TeleportCooldownSpread);
        }
    } else if (behind < 0 && d > c_BandDistance) {
        const float holdBack = d / 10 * c_HoldBackPerTenMetres * ((1 - m_Skill) * 2);
        rb->AddForce(Vec3::back * holdBack, ForceMode::Acceleration);
    }
    if (m_Skill < c_WeakSkill) rb->AddForce(Vec3::back * c_WeakHoldBack, ForceMode::Acceleration);
}
