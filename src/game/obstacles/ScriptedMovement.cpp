/*
 * Finds the racer that owns the entering collider, hands it to the spline path and then runs the
 * bound actions.
 */
#include "game/obstacles/ScriptedMovement.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/spline/Spline.h"

void ScriptedMovement::OnTriggerEnter(Collider* other) {
    // The collider may sit on a child of the racer's object; anything without a racer above it is
    // ignored.
    PlayerController* player = other->gameObject()->GetComponentInParent<PlayerController>();
    if (!player) return;
    // A racer already on a path ignores the new one itself.
    player->DoScriptedMovement(m_MovementSpline, m_SpeedCurve, m_MoveMode, m_TFOffset);
    InvokeAll(m_OnEntered);
}

void ScriptedMovement::Visit(Archive& archive) {
    archive.Field("m_TFOffset", m_TFOffset);
    archive.Field("m_SpeedCurve", m_SpeedCurve);
    archive.Field("m_MovementSpline", m_MovementSpline);
    archive.Field("m_MoveMode", m_MoveMode);
    archive.Field("m_OnEntered", m_OnEntered);
}

REGISTER_COMPONENT(ScriptedMovement)
