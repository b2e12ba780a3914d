#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Archive.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"

class Collision;
class FeverController;
class FSMManager;
class GlideProfileData;
class LegStepper;
class ParticleSystem;
class PlayerColorData;
class PlayerHUD;
class PlayerVisual;
class Rigidbody;
class Road;
class Spline;
class SplineController;
class WorldGenerator;

/// A racer, human or computer: a rigid body on procedurally stepped legs, and its public race state.
/// WALK: the legs are out and the leg stepper walks the body toward a target kept just ahead of it on the
/// floor. ROLL: the legs are in and the body rolls on the physics. The derived racers decide when to walk,
/// roll and jump; this class pushes, pulls down, clamps, glides, and carries the racer through its race
/// (death, respawn, scripted movement along a spline, finishing).
class PlayerController : public Component {
public:
    enum class EPlayerMoveMode { WALK = 0, ROLL = 1 };
    enum class EMovementType { NORMAL = 0, GLIDE_LIGHT = 1, GLIDE_HEAVY = 2 };

    /// How every racer glides; the roster switches it to GLIDE_LIGHT at its first set-up.
    static inline EMovementType s_MovementType = EMovementType::GLIDE_HEAVY;

    // Parts of the racer, set in its template.
    Ref<LegStepper> m_Stepper;
    /// The object that carries the rigid body and its collider.
    Ref<Transform> m_Body;
    /// The point the legs walk the body to.
    Ref<Transform> m_Target;
    Ref<Rigidbody> m_RB;
    Ref<PlayerVisual> m_Visual;
    /// Follower on the body that carries it along a spline in scripted movement.
    Ref<SplineController> m_SplineController;
    Ref<PlayerHUD> m_HUD;
    Ref<FeverController> m_FeverController;
    Ref<ParticleSystem> m_JumpFX;
    Ref<ParticleSystem> m_PerfectStartFX;
    Ref<GlideProfileData> m_LightGlideProfile;
    Ref<GlideProfileData> m_HeavyGlideProfile;
    /// The glide after the finish line, whatever the movement type.
    Ref<GlideProfileData> m_ParachuteEndGlideProfile;

    // Tuning.
    /// Height of the walk target above the floor, m.
    float m_HeightOffset = 1;
    /// Walking speed, m/s: the stepper's maximum horizontal speed.
    float m_ForwardSpeed = 8;
    /// How far ahead of the body (along +Z) the walk target sits, m.
    float m_MaximumAdvance = 2;
    /// Factor on a backward speed while walking.
    float m_VelocityMultiplierOnWalkBackward = 0.2f;
    /// What floor sampling and teleport casts hit.
    int m_WorldLayerMask = 0;
    /// Vertical speed of a jump, m/s.
    float m_JumpForce = 8;
    /// Forward speed of a jump started while slow, m/s.
    float m_JumpWhileBackwardForwardForce = 7;
    /// Vertical speed clamp (min, max) while walking, m/s.
    Vector2 m_MinMaxVerticalVelocity{-30, 20};
    /// Vertical speed clamp (min, max) while rolling, m/s.
    Vector2 m_MinMaxVerticalRollingVelocity{-30, 20};
    /// Growth of the downward pull, m/s² per second.
    float m_AttractionAccel = 120;
    /// Cap of the downward pull, m/s².
    float m_MaxAttractionForce = 60;
    /// Roll spin, rad/s per m/s of forward speed.
    float m_RotationFactor = 1;
    /// Spin in scripted movement, degrees per second per m/s of scripted speed.
    float m_ScriptedRotationFactor = 360;
    /// Seconds the legs stay out at least before a roll.
    float m_MinimumLegTime = 0.3f;
    EPlayerMoveMode m_MoveMode = EPlayerMoveMode::WALK;

    // Public race state.
    /// Finish line Z − body Z; set by the ranking.
    float DistanceFromFinish = 0;
    /// 1-based place; set by the ranking.
    int Rank = 0;
    /// Raised by the ranking with the racer's place each time it ranks the racers.
    Event<int> OnRanked;
    /// Share of the course covered, 0…1; set by the ranking.
    float RacePercentage = 0;
    bool HasCrossedFinishLine = false;
    /// The race is over for this racer.
    bool Finished = false;
    /// Carried along a spline.
    bool IsInScriptedMovement = false;
    /// The racer's colour in the user interface.
    ::Color Color = ::Color::clear;
    /// Display name ("You" for the human racer).
    std::string Pseudo;
    /// Highest finish-zone multiplier reached.
    int Multiplier = 1;
    /// Coins of the first coin zone reached; −1 while none has been reached.
    int EndZoneCoins = -1;
    /// The parachute is out.
    bool Gliding = false;
    /// 0 for the human racer, 1 … n for computer racers in spawn order.
    int ID = 0;
    bool IsDead = false;
    /// The colour set, an asset.
    Ref<PlayerColorData> PlayerColor;
    int m_LegsLevel = 0;
    int m_ParachuteLevel = 0;
    /// Game time until which the vertical clamp is off.
    float VerticalOffLimitTime = 0;

    /// Raised by SetStartBoost (and the pinball launcher): the next physics step replaces the body's
    /// velocity by m_StartBoostVelocity and rolls.
    bool m_StartBoostFlag = false;
    Vector3 m_StartBoostVelocity{0, 0, 0};

    /// Walking speed and the stepper's maximum horizontal speed, m/s.
    void SetSpeed(float speed);
    /// Switches between walking and rolling. Refused during scripted movement. A roll waits until the
    /// legs have been out m_MinimumLegTime (on real time), and the mode turns ROLL only then; a walk is
    /// immediate and cancels a roll still waiting.
    void ChangeMoveMode(EPlayerMoveMode mode);
    /// Below this height (m) of the body above the floor a racer is on the ground: no downward pull, jumps allowed.
    static constexpr float c_GroundedHeight = 2;
    bool IsGrounded() const { return m_BodyHeight < c_GroundedHeight; }
    /// Places the walk target on the floor under the body and turns the body to the floor and the road.
    void ForceUpdateTarget();
    /// Applies the upgrade levels to walking speed and glide (only in the upgrades cohort).
    void RefreshIncrementalStats();
    /// Factors of the parachute upgrade on the glide's upward force and its lowest vertical speed.
    float GlideForceMultiplier() const { return m_GlideForceMultiplier; }
    float GlideMinVelocityMultiplier() const { return m_GlideMinVelocityMultiplier; }
    /// Jumps when not rising: up at m_JumpForce from a forward speed of 4 m/s or more, else a forward hop
    /// at m_JumpWhileBackwardForwardForce. Callers check IsGrounded first.
    void Jump();
    /// The velocity the next physics step gives the body, rolling.
    void SetStartBoost(const Vector3& velocity);
    /// Lifts the vertical speed clamp for this many seconds, so an outside kick is not cut.
    void AppliedExternalForce(float time);
    /// How long (s) a kick from a booster or a fever bounce keeps the vertical clamp off.
    static constexpr float c_ExternalForceSeconds = 2;
    /// Factor on jumps and on the vertical clamps.
    void SetJumpModifier(float modifier) { m_JumpModifier = modifier; }
    float jumpModifier() const { return m_JumpModifier; }
    /// Samples the floor with three casts: under the body, ahead of it, and straight down ahead when the
    /// forward cast misses; updates bodyHeight(). height is the floor ahead; normal the mean of the
    /// normals under and ahead.
    void GetFloorValues(float& height, Vector3& normal);
    /// Body height above the floor under it, as of the last floor sample.
    float bodyHeight() const { return m_BodyHeight; }

    /// Sends the racer along the spline, first straight to the point of it nearest to the body (moved on
    /// by tfOffset of the spline's length), then along it at the speed the curve gives for each relative
    /// position, holding the move mode; it leaves with the spline's end tangent. Ignored while in one.
    void DoScriptedMovement(Spline* path, const AnimationCurve& speedCurve, EPlayerMoveMode moveMode, float tfOffset);
    /// Puts the racer on the highest floor under (its X, zPosition), keeping its velocity.
    void Teleport(float zPosition);
    /// Plays the perfect-start effect and stops its emission duration seconds later.
    void PlayPerfectStartFX(float duration);
    /// Bound to the collision-enter sender on the body: fever contacts, and death on killing obstacles.
    virtual void HandleCollisionEnterEvent(const Collision& other);
    virtual bool IsHuman() const { return false; }
    /// Half the height of the body's collider, as measured at start.
    float bodyRadius() const { return m_BodyRadius; }

    /// The finish check, at the start of each physics step of the race until the racer is finished.
    virtual void CheckGameEnd();
    /// Before the finish check: a racer past the finish line's z has crossed it; a racer that fell below the
    /// course dies; one past the line that fell, reached the finish zone's end or came to rest on the zone
    /// without landing on a coin zone ends on the first coin zone it passed over, or with no zone coins.
    void CheckLeftCourse();
    /// Whether the racer has got nowhere (less than c_StuckProgress forward) for c_StuckSeconds, counting this physics
    /// step.
    bool StuckStill();
    /// Each frame while the race is not running for this racer: back on its legs, and a finished
    /// racer slows down and walks to where it reached the coin zone.
    virtual void OutsideGameUpdate();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void Visit(Archive& archive) override;

protected:
    /// The forces and clamps of one physics step outside scripted movement.
    virtual void FixedUpdateUnscriptedMovement();
    /// After the movement in every physics step, in every phase.
    virtual void AfterMovementFixedUpdate();
    /// Each frame while rolling in the race.
    virtual void DefineRollBehaviour();
    /// Samples the floor, moves the walk target ahead of the body and, when asked, turns the body to the slope.
    virtual void DefineWalkTargetAndRotation(bool defineRotation);
    /// Makes the body's position the spot a finished racer stays at.
    void HoldEndSpot();
    /// Back on the course at position, walking, at rest, not dead, not finished.
    void Respawn(const Vector3& position);
    bool IsRacing() const;
    /// The floor normal ahead of the body, as of the last floor sample.
    const Vector3& forwardNormal() const { return m_ForwardNormal; }

    /// Computer racers sample the floor every frame, also while rolling.
    bool m_AlwaysScanWorld = false;
    /// Whether the racer is in the upgrades cohort.
    bool m_Incremental = false;
    float m_BaseForwardSpeed = 0;

private:
    /// One ray against m_WorldLayerMask: the highest hit farther than minDistance. Without one: the walk
    /// target's height, up, and false.
    bool GetFloorValues(const Vector3& position, float& height, Vector3& normal, const Vector3& direction,
                        float distance, float minDistance);
    void Kill();
    void TrackKilledEvent(const GameObject* other);
    void RetractLegs();
    void ScriptedMovementFixedUpdate();
    void OnHitCurrencyZone(PlayerController* player);

    Ref<FSMManager> m_FSM;
    Ref<Road> m_Road;
    Ref<WorldGenerator> m_World;
    float m_BodyHeight = 0;
    Vector3 m_ForwardNormal{0, 1, 0};
    Vector3 m_Normal{0, 1, 0};
    float m_CurrentAttractionForce = 0;
    float m_JumpModifier = 1;
    float m_GlideForceMultiplier = 1;
    float m_GlideMinVelocityMultiplier = 1;
    float m_LegStartTime = 0;
    bool m_IsSoloPlayer = false;
    bool m_IsNewEndABTest = false;
    int m_LegsOnlyLayerMask = 0;
    float m_BodyRadius = 0.5f;
    std::array<RaycastHit, 6> m_Hits;
    std::array<float, 2> m_FloorHeights{};
    std::array<Vector3, 2> m_FloorNormals{};
    Tween m_PendingRoll;

    // Scripted movement.
    AnimationCurve m_ScriptedMovSpeedCurve;
    Vector3 m_ScriptedMovStartPos{0, 0, 0};
    /// Progress of the approach to the spline, 0…1; 2 when none runs.
    float m_ScriptedMovStartProgress = 2;
    Ref<Spline> m_ScriptedMovementSpline;
    Vector3 m_SplineStartPos{0, 0, 0};
    /// Where a finished racer stays: where it reached its coin zone, or died.
    Vector3 m_HitCurrencyZonePosition{0, 0, 0};
    /// Game seconds the racer has got nowhere past the finish line, since it stood at m_StillSinceZ.
    float m_StillSeconds = 0;
    float m_StillSinceZ = 0;

    Subscription m_CurrencyZoneSubscription;
};

template <> struct EnumNames<PlayerController::EPlayerMoveMode> {
    static constexpr std::array<std::string_view, 2> names{"WALK", "ROLL"};
};
template <> struct EnumNames<PlayerController::EMovementType> {
    static constexpr std::array<std::string_view, 3> names{"NORMAL", "GLIDE_LIGHT", "GLIDE_HEAVY"};
};
