#pragma once
#include "game/racers/PlayerController.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Archive.h"
#include "platform/core/BoundActions.h"
#include "platform/core/Component.h"

class Spline;

/// A trigger that hands every racer entering it to a spline path (a chute, a loop, a cannon arc).
class ScriptedMovement : public Component {
public:
    /// Added to the racer's start on the path, as a fraction of the path.
    float m_TFOffset = 0;
    /// Speed along the path, m/s, by relative position on it.
    AnimationCurve m_SpeedCurve;
    Ref<Spline> m_MovementSpline;
    /// The move mode the racer holds on the path.
    PlayerController::EPlayerMoveMode m_MoveMode = PlayerController::EPlayerMoveMode::ROLL;
    /// Run after each racer is handed to the path.
    BoundActions m_OnEntered;

    void OnTriggerEnter(Collider* other) override;
    void Visit(Archive& archive) override;
};
