/*
 * Gives a racer a short burst of power, the fever, earned by holding a high forward speed, and
 * later takes it away again. Physics steps charge a bar; a full bar leads through
 * SetFeverActivated to ActivateFeverEffect, which changes the player's speed or jump or starts a
 * coroutine that drives the rigid body. EndFever resets the state, and floor contacts reported to
 * PlayerCollisionEnter then run the cooldown before charging can resume. CanFever,
 * m_FeverActivated and FeverCooldown together hold the stage of that cycle. Start must follow
 * Awake, because it picks the modes by the kind of player and may withdraw the CanFever that Awake
 * grants.
 */
#include "game/racers/FeverController.h"

#include <algorithm>
#include <cmath>

#include "game/presentation/MainCamera.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vec.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"

REGISTER_COMPONENT(FeverController)

namespace {
// A bounce counts as a rebound when it turns the racer more than this many degrees away from forward.
constexpr float c_ReboundMinAngle = 90;
}  // namespace

// Start overwrites m_Mode and m_ProcMode whenever a player is set, so the archived values of these
// two last only without one.
void FeverController::Visit(Archive& archive) {
    archive.Field("m_Mode", m_Mode);
    archive.Field("m_ProcMode", m_ProcMode);
    archive.Field("m_FadeMode", m_FadeMode);
    archive.Field("m_VisualEffect", m_VisualEffect);
    archive.Field("m_ProcValue", m_ProcValue);
    archive.Field("m_ProcTimeValue", m_ProcTimeValue);
    archive.Field("m_ProcTimeUnfillMultiplier", m_ProcTimeUnfillMultiplier);
    archive.Field("m_FadeTime", m_FadeTime);
    archive.Field("m_Cooldown", m_Cooldown);
    archive.Field("m_BoostedStartTimer", m_BoostedStartTimer);
    archive.Field("m_JumpMultiplier", m_JumpMultiplier);
    archive.Field("m_ZVelocityMultiplier", m_ZVelocityMultiplier);
    archive.Field("m_MinMaxZVelocity", m_MinMaxZVelocity);
    archive.Field("m_YVelocityMultiplier", m_YVelocityMultiplier);
    archive.Field("m_MinMaxYVelocity", m_MinMaxYVelocity);
    archive.Field("m_BoostSpeed", m_BoostSpeed);
    archive.Field("m_BoostTime", m_BoostTime);
    archive.Field("m_LegsSpeed", m_LegsSpeed);
    archive.Field("m_HapticTimeCurve", m_HapticTimeCurve);
    archive.Field("m_HapticType", m_HapticType);
    archive.Field("m_Player", m_Player);
    archive.Field("m_Trail", m_Trail);
    archive.Field("m_FeverParticleSystem", m_FeverParticleSystem);
    archive.Field("m_ActivatedParticleSystem", m_ActivatedParticleSystem);
    archive.Field("m_PropellerParticleSystem", m_PropellerParticleSystem);
    archive.Field("m_Propeller", m_Propeller);
}

void FeverController::Awake() {
    CanFever = true;
    SetFeverActivated(false);
    FeverCooldown = -1;
    // The body is taken over once, so the player's own m_RB must already be set when this runs.
    if (PlayerController* player = m_Player) m_RB = player->m_RB.get();
    m_BarFill = 0;
    m_WorldLayer = LayerMask::NameToLayer("Gameplay/Floor");
}

void FeverController::Start() {
    if (PlayerController* player = m_Player) {
        // Kept so that DeactivateFeverEffect can restore the speed after POWERFUL_LEGS.
        m_BaseLegsSpeed = player->m_ForwardSpeed;
        if (player->IsHuman()) {
            m_Mode = EFeverMode::BOOST;
            m_ProcMode = EFeverProcMode::ON_BAR_FILL_AT_VELOCITY_Z;
        } else {
            // With NONE the physics step charges nothing and floor contacts do not set CanFever
            // again, so a computer racer earns no fever by speed.
            m_Mode = EFeverMode::BIG_JUMP;
            CanFever = false;
            m_ProcMode = EFeverProcMode::NONE;
        }
    }
    if (Transform* propeller = m_Propeller) {
        // The full size must be read before EndVisuals first shrinks the propeller to zero;
        // StartVisuals grows it back to this.
        m_PropellerBaseScale = propeller->localScale();
        propeller->gameObject()->SetActive(false);
    }
}

// The completion callback writes to this component, so the tween must not outlive it.
void FeverController::OnDestroy() { m_TrailTween.Kill(); }

// Progress towards the next fever, 0 to 1, counted from minValue. With m_ProcTimeValue 2, a bar of
// 0.5 gives 0.25 from minValue 0, and 0 from minValue 0.5. The epsilon keeps the divisor positive
// when minValue reaches or passes the threshold.
float FeverController::GetFeverPercent(float minValue) const {
    switch (m_ProcMode) {
        case EFeverProcMode::ON_VELOCITY_Z: {
            const Rigidbody* rb = m_RB;
            float speed = rb ? rb->velocity().z : 0.0f;
            return Mathf::Clamp01((speed - minValue) / std::max(Mathf::c_Epsilon, m_ProcValue - minValue));
        }
        case EFeverProcMode::ON_BAR_FILL_AT_VELOCITY_Z:
            return Mathf::Clamp01((m_BarFill - minValue) / std::max(Mathf::c_Epsilon, m_ProcTimeValue - minValue));
        case EFeverProcMode::NONE:
            break;
    }
    return 0;
}

// --- Charging ---------------------------------------------------------------------------------------------

void FeverController::AfterMovementFixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    PlayerController* player = m_Player;
    Rigidbody* rb = m_RB;
    if (m_BoostedStartTime > 0) {
        m_BoostedStartTime -= dt;
        // A tiny positive remainder from repeated subtraction would cost one more step, so it
        // counts as finished.
        if (Mathf::Approximately(m_BoostedStartTime, 0)) m_BoostedStartTime = -1;
        return;
    }
    // Charging waits for the ground, and the step that finds it still returns; the bar moves from
    // the next step on.
    if (CheckGroundFlag) {
        if (player && player->IsGrounded()) CheckGroundFlag = false;
        return;
    }
    if (!player || !rb) return;
    const float forwardSpeed = rb->velocity().z;
    switch (m_ProcMode) {
        case EFeverProcMode::ON_BAR_FILL_AT_VELOCITY_Z:
            // In this mode m_ProcValue is the forward speed to hold and m_ProcTimeValue the
            // seconds to hold it. At 0.02 s a step, a value of 2 takes about 100 fast steps.
            // Slower steps drain the bar instead of emptying it at once, as do steps after the
            // finish line.
            if (forwardSpeed >= m_ProcValue && CanFever && !m_FeverActivated && !player->HasCrossedFinishLine) {
                m_BarFill += dt;
                // The ticks quicken as the bar fills.
                if (player->IsHuman() && m_LastHapticTime < Time::time()) {
                    // Despite its name the field holds the earliest time of the next tick; the
                    // curve turns the fill into the pause until then.
                    m_LastHapticTime = Time::time() + m_HapticTimeCurve.Evaluate(GetFeverPercent(0));
                    Haptics::Play(m_HapticType);
                }
                if (m_BarFill >= m_ProcTimeValue) {
                    SetFeverActivated(true);
                    CanFever = false;
                    m_BarFill = 0;
                }
            } else {
                m_BarFill = Mathf::Clamp(m_BarFill - dt * m_ProcTimeUnfillMultiplier, 0.0f, m_ProcTimeValue);
            }
            break;
        case EFeverProcMode::ON_VELOCITY_Z:
            if (forwardSpeed >= m_ProcValue && CanFever && !m_FeverActivated) {
                SetFeverActivated(true);
                CanFever = false;
            }
            break;
        case EFeverProcMode::NONE:
            break;
    }
}

// After a fever the first floor contact starts the cooldown, and a floor contact after it lets the bar
// charge again: a racer bouncing along in the air does not recharge.
void FeverController::PlayerCollisionEnter(const Collision& other) {
    const GameObject* object = other.gameObject();
    if (!object || object->layer() != m_WorldLayer) return;
    if (!m_FeverActivated) {
        const float now = Time::time();
        // FeverCooldown is a point in time, negative while no cooldown runs. With m_Cooldown 3, a
        // contact at 10 s sets 13; one at 12 s changes nothing, and one at 13.5 s allows charging.
        // The strict comparison below means that even a cooldown of 0 needs a second contact.
        if (FeverCooldown < 0 && !CanFever) FeverCooldown = now + m_Cooldown;
        if (FeverCooldown >= 0 && !CanFever && FeverCooldown < now && m_ProcMode != EFeverProcMode::NONE)
            CanFever = true;
        return;
    }
    const Rigidbody* rb = m_RB;
    if (HasMode(EFeverMode::REBOUND) && rb && other.contactCount() > 0) {
        // More than 90 degrees from forward means the bounce would send the racer back. Running
        // straight into a wall that faces it reflects to 180 degrees and rebounds; landing at 45
        // degrees on a flat floor reflects to 45 and does not.
        Vector3 bounced = Vec3::Reflect(Vec3::Normalized(rb->velocity()), other.GetContact(0).normal);
        if (Vec3::Angle(Vec3::forward, bounced) > c_ReboundMinAngle) ActivateFeverEffect(EFeverMode::REBOUND);
    }
}

// --- Activation and end -----------------------------------------------------------------------------------

void FeverController::SetFeverActivated(bool activated) {
    if (activated) {
        if (ParticleSystem* fire = m_FeverParticleSystem) fire->Play(true);
        SetTrail(true, 0.3f);
        // An end time, not a length. It and the cleared m_FeverUsed must be in place before
        // ActivateFeverEffect, which reads the one through CheckFeverEnd and may set the other.
        FeverDuration = Time::time() + m_FadeTime;
        OnFeverActivated.Invoke();
        m_FeverUsed = false;
        ActivateFeverEffect();
    } else {
        if (ParticleSystem* fire = m_FeverParticleSystem) fire->Stop(true, ParticleSystemStopBehavior::StopEmitting);
        SetTrail(false, 0);
    }
    // Written last, so listeners of OnFeverActivated and the effect started above still see the
    // previous value.
    m_FeverActivated = activated;
}

void FeverController::SetTrail(bool emitting, float time) {
    // Two tweens on the same trail length would fight each other, so the old one goes first, even
    // when there is no trail to animate.
    m_TrailTween.Kill();
    TrailRenderer* trail = m_Trail;
    if (!trail) return;
    trail->SetEmitting(emitting);
    m_TrailTween = DOTween::To(
                       trail, [trail] { return trail->time(); }, [trail](float t) { trail->SetTime(t); }, time, 0.2f)
                       .OnComplete([this] { m_TrailTween = Tween(); });
}

// Without an argument this starts the effects that begin with the fever; with REBOUND it starts
// just that one, leaving speed, jump and boost alone. Both paths raise the event and check for the
// end.
void FeverController::ActivateFeverEffect(std::optional<EFeverMode> modeToActivate) {
    OnFeverEffectActivated.Invoke();
    if (HasMode(EFeverMode::REBOUND) && modeToActivate == EFeverMode::REBOUND) {
        StopPowerRoutine();
        m_PowerRoutine = StartCoroutine(ReboundRoutine());
        m_FeverUsed = true;
    }
    if (!modeToActivate) {
        PlayerController* player = m_Player;
        if (HasMode(EFeverMode::POWERFUL_LEGS) && player) player->SetSpeed(m_LegsSpeed);
        if (HasMode(EFeverMode::BIG_JUMP) && player) player->SetJumpModifier(m_JumpMultiplier);
        if (HasMode(EFeverMode::BOOST)) {
            StopPowerRoutine();
            m_PowerRoutine = StartCoroutine(BoostRoutine());
            m_FeverUsed = true;
        }
    }
    CheckFeverEnd();
}

bool FeverController::CheckFeverEnd() {
    if (m_FadeMode == EFeverFadeMode::ON_USE) {
        if (m_FeverUsed) EndFever();
        return true;
    }
    const float now = Time::time();
    if (FeverDuration >= now) return true;
    // A pending end is kept, so repeated calls do not queue several.
    if (!m_DurationTween.IsActive())
        m_DurationTween = DOTween::DelayedCall(std::max(0.0f, FeverDuration - now), [this] {
                              m_DurationTween = Tween();
                              EndFever();
                          }).SetTarget(this);
    return false;
}

// With ON_USE the fever ends inside this call and the jump modifier returns to 1, so the jump must
// have used its modifier before.
void FeverController::OnPlayerJump() {
    if (!m_FeverActivated || !HasMode(EFeverMode::BIG_JUMP)) return;
    m_FeverUsed = true;
    if (ParticleSystem* burst = m_ActivatedParticleSystem) burst->Play(true);
    CheckFeverEnd();
}

void FeverController::EndFever() {
    m_DurationTween.Kill();
    m_DurationTween = Tween();
    SetFeverActivated(false);
    // Marks the cooldown as not yet started; the next floor contact starts it, since CanFever
    // stays false here.
    FeverCooldown = -1;
    DeactivateFeverEffect();
}

void FeverController::DeactivateFeverEffect() {
    PlayerController* player = m_Player;
    if (!player) return;
    if (HasMode(EFeverMode::POWERFUL_LEGS)) player->SetSpeed(m_BaseLegsSpeed);
    if (HasMode(EFeverMode::BIG_JUMP)) player->SetJumpModifier(1);
}

// --- Power routines ---------------------------------------------------------------------------------------

void FeverController::StopPowerRoutine() {
    // Zero stands for no routine running.
    if (m_PowerRoutine == 0) return;
    StopCoroutine(m_PowerRoutine);
    m_PowerRoutine = 0;
}

// Forward and slightly up, tilting down to straight ahead, never slower than m_BoostSpeed, in weightlessness.
Coroutine FeverController::BoostRoutine() {
    const float start = Time::time();
    StartVisuals();
    PlayerController* player = m_Player;
    if (player && player->IsHuman())
        if (MainCamera* camera = MainCamera::Instance()) camera->ShakeScreen(m_BoostTime, true);
    if (Rigidbody* rb = m_RB) rb->SetUseGravity(false);
    for (bool first = true; Time::time() < start + m_BoostTime; first = false) {
        // Runs from 0 to 1. With m_BoostTime 2, half a second in gives 1 - 1.5 / 2 = 0.25, so
        // forward is 0.775 and up 0.225: the climb has dropped from about 23 degrees to 16. A
        // boost time of 0 skips the loop and thus the division.
        float elapsed = 1 - (start + m_BoostTime - Time::time()) / m_BoostTime;
        Vector3 direction =
            Vec3::Normalized(Vec3::forward * Mathf::Lerp(0.7f, 1, elapsed) + Vec3::up * Mathf::Lerp(0.3f, 0, elapsed));
        // The whole speed is turned into this direction, sideways motion included, so a racer
        // already faster than m_BoostSpeed loses none of it.
        if (Rigidbody* rb = m_RB) rb->SetVelocity(direction * std::max(Vec3::Magnitude(rb->velocity()), m_BoostSpeed));
        ParticleSystem* fire = m_FeverParticleSystem;
        // StartVisuals has just started the fire, so the first pass leaves it alone; later passes
        // relight it if something stopped it.
        if (!first && HasVisual(EFeverVisualEffect::FIRE) && fire && !fire->isPlaying()) fire->Play(true);
        co_await NextFrame{};
    }
    if (Rigidbody* rb = m_RB) rb->SetUseGravity(true);
    EndVisuals();
    // Cleared before EndFever because this routine is finishing by itself and must not be stopped
    // later through an old handle.
    m_PowerRoutine = 0;
    EndFever();
}

Coroutine FeverController::ReboundRoutine() {
    Rigidbody* rb = m_RB;
    if (!rb) co_return;
    // Taken before the wait, so whatever changes the velocity during that frame does not affect
    // the rebound.
    const Vector3 v = rb->velocity();
    if (ParticleSystem* burst = m_ActivatedParticleSystem) burst->Play(true);
    co_await NextFrame{};
    if (Rigidbody* body = m_RB) {
        // The absolute value makes a fall or a backward motion push up and forward as well. With a
        // multiplier of 1.5 and a range of 5 to 10, a vertical speed of -4 gives 6 and one of -8
        // is capped at 10. Sideways speed is kept.
        float up = Mathf::Clamp(std::abs(v.y * m_YVelocityMultiplier), m_MinMaxYVelocity.x, m_MinMaxYVelocity.y);
        float forward = Mathf::Clamp(std::abs(v.z * m_ZVelocityMultiplier), m_MinMaxZVelocity.x, m_MinMaxZVelocity.y);
        body->SetVelocity({v.x, up, forward});
    }
    if (PlayerController* player = m_Player) player->AppliedExternalForce(PlayerController::c_ExternalForceSeconds);
    m_PowerRoutine = 0;
}

// --- Visuals ----------------------------------------------------------------------------------------------

void FeverController::StartVisuals() {
    if (HasVisual(EFeverVisualEffect::EXPLOSION))
        if (ParticleSystem* burst = m_ActivatedParticleSystem) burst->Play(true);
    if (HasVisual(EFeverVisualEffect::FIRE))
        if (ParticleSystem* fire = m_FeverParticleSystem) fire->Play(true);
    Transform* propeller = m_Propeller;
    if (HasVisual(EFeverVisualEffect::PROPELLER) && propeller) {
        // A shrink still running from EndVisuals would switch the propeller off on completion,
        // just after it was shown again.
        m_PropellerTween.Kill();
        m_PropellerTween = DOScale(propeller, m_PropellerBaseScale, 0.2f);
        propeller->gameObject()->SetActive(true);
        if (ParticleSystem* puff = m_PropellerParticleSystem) puff->Play(true);
    }
}

void FeverController::EndVisuals() {
    if (HasVisual(EFeverVisualEffect::FIRE))
        if (ParticleSystem* fire = m_FeverParticleSystem) fire->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    Transform* propeller = m_Propeller;
    if (HasVisual(EFeverVisualEffect::PROPELLER) && propeller) {
        m_PropellerTween.Kill();
        // The object is switched off only once the shrink is done, otherwise the animation would
        // not be seen.
        m_PropellerTween =
            DOScale(propeller, Vec3::zero, 0.2f).OnComplete([propeller] { propeller->gameObject()->SetActive(false); });
        if (ParticleSystem* puff = m_PropellerParticleSystem)
            puff->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    }
}
