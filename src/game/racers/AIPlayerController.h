#pragma once
#include "game/racers/AISegment.h"
#include "game/racers/PlayerController.h"

class AIManager;
class PlayerManager;

/// A computer racer: the racer controller with a small driver in place of the finger.
/// Each frame: speed from the skill (faster while ahead of the human racer) → the base step → while racing,
/// the hint for this stretch when the racer passes the Z where the last choice ran out → the hint's action,
/// or without one walk at the start, roll down falling floors, walk again after a roll → roll out of a stall.
/// Each physics step, after the base step: the rubber band that keeps the field around the human racer.
class AIPlayerController : public PlayerController {
public:
    /// Earliest seconds between two teleports to the human racer (plus up to 2 s drawn at random).
    static constexpr float c_TeleportCooldown = 8;

    /// Seconds between two switches back to WALK when no hint applies.
    float m_WalkMinimumTime = 0.3f;
    /// This racer's skill, 0…1; drawn by the AIManager at creation when there is one.
    float m_Skill = 0.5f;
    /// Walking speed range (min, max), m/s.
    Vector2 m_MinMaxSpeed{7, 9};
    /// Position in m_MinMaxSpeed for a skill.
    AnimationCurve m_SkillToSpeedCurve = AnimationCurve::Linear(0, 0, 1, 1);
    /// Speed factor range (min, max) while ahead of the human racer.
    Vector2 m_MinMaxSpeedModifierIfGood{0.8f, 1};
    /// Position in m_MinMaxSpeedModifierIfGood for a skill.
    AnimationCurve m_SkillToSpeedModifierCurve = AnimationCurve::Linear(0, 0, 1, 1);

    /// The walking speed the skill gives.
    float BaseSpeed() const { return m_BaseSpeed; }
    /// The hint being followed, or null.
    AISegment* UsedSegment() const { return m_UsedSegment; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void Visit(Archive& archive) override;

private:
    void FollowSegment(AISegment& segment, float bodyZ);
    void Fallback(float bodyZ, float slopeAngle);
    void RollOutOfStall();
    void RubberBand();

    Ref<AIManager> m_AIManager;
    Ref<PlayerManager> m_PlayerManager;
    float m_BaseSpeed = 0;
    Ref<AISegment> m_UsedSegment;
    float m_NextZPosUpdate = 0;
    float m_ChangedLastTime = 0;
    float m_StuckTime = 0;
    float m_TeleportTime = 0;
};
