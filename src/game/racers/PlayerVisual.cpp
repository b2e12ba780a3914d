/*
 * Animates the racer's legs, rolling part, parachute and label with tweens started by two calls,
 * RetractElements and OnGlide. Awake sizes the tween lists and stores the rest positions that
 * later goals are computed from, so it has to run before either call. A new call kills the tweens
 * of the one before, so a roll or glide can be reversed midway and goes on from the current pose.
 * OnDestroy stops whatever still runs.
 */
#include "game/racers/PlayerVisual.h"

#include "game/meta/IncrementalManager.h"
#include "game/racers/KeepWorldRotation.h"
#include "game/ui/PlayerHUD.h"
#include "platform/anim/Animator.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/legs/LegStepper.h"
#include "platform/math/Vec.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"

REGISTER_COMPONENT(PlayerVisual)

void PlayerVisual::Visit(Archive& archive) {
    archive.Field("m_RetractableElements", m_RetractableElements);
    archive.Field("m_DeactivatingElements", m_DeactivatingElements);
    archive.Field("m_GlideElements", m_GlideElements);
    archive.Field("m_MoveUpWhenRollingObject", m_MoveUpWhenRollingObject);
    archive.Field("m_MoveUpWhenRollingOffset", m_MoveUpWhenRollingOffset);
    archive.Field("m_Animator", m_Animator);
}

void PlayerVisual::Awake() {
    // The tween lists run parallel to the element lists: slot i holds the tween of element i, so
    // both must have the same length.
    m_RetractTweens.resize(m_RetractableElements.size());
    m_GlideTweens.resize(m_GlideElements.size());
    m_Player = GetComponent<PlayerController>();
    if (PlayerController* player = m_Player)
        if (PlayerHUD* hud = player->m_HUD) m_LabelBaseOffset = hud->m_PositionOffset;
    if (Transform* part = m_MoveUpWhenRollingObject) m_RollingPartBasePosition = part->localPosition();
    for (KeepWorldRotation* keeper : GetComponentsInChildren<KeepWorldRotation>(true)) keeper->Init();
}

void PlayerVisual::OnDestroy() {
    // The callbacks of these tweens capture this, so none may outlive the component.
    for (Tween& tween : m_RetractTweens) tween.Kill();
    for (Tween& tween : m_GlideTweens) tween.Kill();
    m_LabelTween.Kill();
    m_RollingPartTween.Kill();
    m_ActivationCall.Kill();
}

void PlayerVisual::AddLeg(GameObject* leg, Transform* legVisual) {
    m_DeactivatingElements.emplace_back(leg);
    m_RetractableElements.emplace_back(legVisual);
    // Without this the new leg's index would lie past the end of the tween list in
    // RetractElements.
    m_RetractTweens.resize(m_RetractableElements.size());
}

void PlayerVisual::RetractElements(const Vector3& scale, float time, bool active, PlayerController::EPlayerMoveMode,
                                   bool activateAfterRetract) {
    for (size_t i = 0; i < m_RetractableElements.size(); ++i) {
        m_RetractTweens[i].Kill();
        Transform* element = m_RetractableElements[i];
        if (!element) continue;
        m_RetractTweens[i] = DOScale(element, scale, time).OnComplete([this] {
            for (Tween& tween : m_RetractTweens) tween = Tween();
        });
    }
    // A switch still pending from an earlier call would otherwise set the legs to the old state
    // after this one.
    m_ActivationCall.Kill();
    // With activateAfterRetract the legs keep their state until the scaling has run its time, so
    // legs on their way out stay visible while they shrink.
    m_ActivationCall = DOTween::DelayedCall(activateAfterRetract ? time : 0.0f, [this, active] {
                           for (const Ref<GameObject>& element : m_DeactivatingElements)
                               if (GameObject* object = element) object->SetActive(active);
                           if (PlayerController* player = m_Player)
                               if (LegStepper* stepper = player->m_Stepper) stepper->SetEnabled(active);
                       }).SetTarget(this);
    if (Transform* part = m_MoveUpWhenRollingObject) {
        m_RollingPartTween.Kill();
        // The goal is built from the stored rest position, not the current one, so repeated or
        // interrupted rolls don't add up the offset.
        Vector3 goal = active ? m_RollingPartBasePosition : m_RollingPartBasePosition + m_MoveUpWhenRollingOffset;
        m_RollingPartTween = DOLocalMove(part, goal, 0.2f);
    }
    if (Animator* animator = m_Animator) animator->SetBool("Walking", active);
}

void PlayerVisual::OnGlide(bool active) {
    PlayerController* player = m_Player;
    float size = 1;
    if (IncrementalManager* upgrades = IncrementalManager::Instance())
        if (const IncrementalEffectData* effects = upgrades->m_EffectData)
            size = effects->m_ParachuteSizeStats.GetValue(player ? player->m_ParachuteLevel : 0);
    m_Gliding = active;
    for (size_t i = 0; i < m_GlideElements.size(); ++i) {
        m_GlideTweens[i].Kill();
        Transform* element = m_GlideElements[i];
        if (!element) continue;
        m_GlideTweens[i] = DOScale(element, active ? size : 0.0f, 0.2f).OnComplete([this] {
            for (Tween& tween : m_GlideTweens) tween = Tween();
        });
    }
    PlayerHUD* hud = player ? player->m_HUD.get() : nullptr;
    if (!hud) return;
    m_LabelTween.Kill();
    // The goal starts from the stored base offset, so glides don't pile up: at size 1.5 the label
    // rises by 3, and closing brings it back to the base.
    Vector3 goal = m_LabelBaseOffset + (active ? Vector3(0, 2 * size, 0) : Vec3::zero);
    m_LabelTween = DOTween::To(
        hud, [hud] { return hud->m_PositionOffset; }, [hud](Vector3 offset) { hud->m_PositionOffset = offset; }, goal,
        0.05f);
}
