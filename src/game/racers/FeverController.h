#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/haptics/HapticType.h"
#include "platform/math/Types.h"
#include "platform/tween/Tween.h"

class Collision;
class ParticleSystem;
class PlayerController;
class Rigidbody;
class TrailRenderer;

/// The powers a fever gives (flags). WINGS and SPEED_UP do nothing.
enum class EFeverMode : int {
    BIG_JUMP = 1,
    REBOUND = 2,
    WINGS = 4,
    SPEED_UP = 8,
    POWERFUL_LEGS = 16,
    BOOST = 32,
    BIG_JUMP_AND_REBOUND = 3,
};
/// What sets a fever off.
enum class EFeverProcMode : int {
    ON_VELOCITY_Z = 0,              ///< at once when the forward speed reaches m_ProcValue
    ON_BAR_FILL_AT_VELOCITY_Z = 1,  ///< a bar that fills while the forward speed is at or above m_ProcValue
    NONE = 2,                       ///< never
};
/// How a fever ends.
enum class EFeverFadeMode : int {
    ON_USE = 0,    ///< once its power has been used
    ON_TIMER = 1,  ///< once m_FadeTime is over, at the next use
};
/// The effects a fever shows (flags).
enum class EFeverVisualEffect : int { NONE = 0, FIRE = 1, EXPLOSION = 2, FIRE_AND_EXPLOSION = 3, PROPELLER = 4 };

template <> struct EnumNames<EFeverProcMode> {
    static constexpr std::array<std::string_view, 3> names{"ON_VELOCITY_Z", "ON_BAR_FILL_AT_VELOCITY_Z", "NONE"};
};
template <> struct EnumNames<EFeverFadeMode> {
    static constexpr std::array<std::string_view, 2> names{"ON_USE", "ON_TIMER"};
};

/// A racer's power-up: it charges while the racer goes fast and, once charged, gives a burst of power.
/// The human racer gets a forward BOOST when its bar fills; computer racers never fever. Charging runs in
/// every physics step; the power routines once per frame.
class FeverController : public Component {
public:
    // Tuning. Mode and trigger are set at start by the kind of racer.
    EFeverMode m_Mode = EFeverMode::BOOST;
    EFeverProcMode m_ProcMode = EFeverProcMode::ON_BAR_FILL_AT_VELOCITY_Z;
    EFeverFadeMode m_FadeMode = EFeverFadeMode::ON_USE;
    EFeverVisualEffect m_VisualEffect = EFeverVisualEffect::FIRE;
    /// Forward speed threshold, m/s.
    float m_ProcValue = 15;
    /// Seconds at or above the threshold that fill the bar.
    float m_ProcTimeValue = 3;
    /// How fast the bar drains below the threshold, relative to filling.
    float m_ProcTimeUnfillMultiplier = 1;
    /// Fever duration for ON_TIMER, s.
    float m_FadeTime = 2;
    /// Seconds after the first floor contact following a fever before it may charge again.
    float m_Cooldown = 1;
    /// Length of the start grace period, s.
    float m_BoostedStartTimer = 2.5f;
    /// Jump modifier during a BIG_JUMP fever.
    float m_JumpMultiplier = 1.5f;
    float m_ZVelocityMultiplier = 1;
    Vector2 m_MinMaxZVelocity{0, 30};
    float m_YVelocityMultiplier = 1;
    Vector2 m_MinMaxYVelocity{0, 20};
    /// Lowest speed during the boost, m/s.
    float m_BoostSpeed = 30;
    /// Seconds the boost lasts.
    float m_BoostTime = 1.5f;
    /// Walking speed during a POWERFUL_LEGS fever, m/s.
    float m_LegsSpeed = 12;
    /// Seconds until the next haptic tick while filling, by fill fraction.
    AnimationCurve m_HapticTimeCurve;
    HapticType m_HapticType = HapticType::LightImpact;
    Ref<PlayerController> m_Player;
    Ref<TrailRenderer> m_Trail;
    Ref<ParticleSystem> m_FeverParticleSystem;
    Ref<ParticleSystem> m_ActivatedParticleSystem;
    Ref<ParticleSystem> m_PropellerParticleSystem;
    Ref<Transform> m_Propeller;

    Event<> OnFeverActivated;
    Event<> OnFeverEffectActivated;

    /// May charge.
    bool CanFever = false;
    /// Game time after which a floor contact allows charging again; −1 while not running.
    float FeverCooldown = -1;
    /// Game time at which an ON_TIMER fever is over.
    float FeverDuration = 0;
    /// Pauses charging until the racer is on the ground (a perfect pinball start sets it).
    bool CheckGroundFlag = false;

    bool FeverActivated() const { return m_FeverActivated; }
    /// Switching on shows the fever, raises OnFeverActivated and starts its power, and only then stores
    /// the flag, so an end triggered by the power itself is overwritten; switching off hides it.
    void SetFeverActivated(bool activated);

    /// The charge for the gauge, 0…1, counted from minValue.
    float GetFeverPercent(float minValue) const;
    /// m_Mode and mode share a bit.
    bool HasMode(EFeverMode mode) const { return (int(m_Mode) & int(mode)) != 0; }
    /// Starts the grace period of m_BoostedStartTimer seconds, during which nothing charges.
    void SetStartedBoostTimer() { m_BoostedStartTime = m_BoostedStartTimer; }
    /// Charging; called by the racer after its movement in every physics step.
    virtual void AfterMovementFixedUpdate();
    virtual void DeactivateFeverEffect();
    /// With no mode: the fever's own powers; with REBOUND: the rebound off an obstacle.
    virtual void ActivateFeverEffect(std::optional<EFeverMode> modeToActivate = std::nullopt);
    /// Ends a used ON_USE fever, or schedules the end of an ON_TIMER fever whose time is over. True
    /// while an ON_TIMER fever has time left, and for ON_USE.
    virtual bool CheckFeverEnd();
    virtual void OnPlayerJump();
    /// Floor contacts give back the right to charge; obstacles may set off a rebound.
    virtual void PlayerCollisionEnter(const Collision& other);
    void EndFever();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Visit(Archive& archive) override;

private:
    bool HasVisual(EFeverVisualEffect effect) const { return (int(m_VisualEffect) & int(effect)) != 0; }
    void SetTrail(bool emitting, float time);
    void StartVisuals();
    void EndVisuals();
    void StopPowerRoutine();
    Coroutine BoostRoutine();
    Coroutine ReboundRoutine();

    bool m_FeverActivated = false;
    Ref<Rigidbody> m_RB;
    /// Seconds filled.
    float m_BarFill = 0;
    float m_LastHapticTime = 0;
    /// Seconds left of the start grace period; −1 when off.
    float m_BoostedStartTime = -1;
    bool m_FeverUsed = false;
    float m_BaseLegsSpeed = 0;
    int m_WorldLayer = -1;
    Vector3 m_PropellerBaseScale{1, 1, 1};
    CoroutineHandle m_PowerRoutine = 0;
    Tween m_TrailTween;
    Tween m_DurationTween;
    Tween m_PropellerTween;
};
