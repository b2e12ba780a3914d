#pragma once
#include <vector>

#include "game/racers/PlayerController.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"
#include "platform/tween/Tween.h"

class Animator;
class GameObject;

/// How a racer looks walking, rolling and gliding: legs shrink and switch off for a roll, the parachute
/// opens for a glide and the racer's label rises over it.
class PlayerVisual : public Component {
public:
    /// Scaled to zero when rolling (the legs' visuals).
    std::vector<Ref<Transform>> m_RetractableElements;
    /// Switched off when rolling (the legs).
    std::vector<Ref<GameObject>> m_DeactivatingElements;
    /// Parachute parts, scaled up when gliding.
    std::vector<Ref<Transform>> m_GlideElements;
    /// A part that moves by m_MoveUpWhenRollingOffset while rolling; optional.
    Ref<Transform> m_MoveUpWhenRollingObject;
    /// Local offset of that part while rolling.
    Vector3 m_MoveUpWhenRollingOffset{0, 0, 0};
    /// Receives the boolean "Walking"; optional.
    Ref<Animator> m_Animator;

    /// Tweens the retractable elements to scale over time seconds, then (after time when
    /// activateAfterRetract, else at the next tween update) switches the legs and the leg stepper to
    /// active; moves the rolling part and sets "Walking" to active.
    void RetractElements(const Vector3& scale, float time, bool active, PlayerController::EPlayerMoveMode mode,
                         bool activateAfterRetract);
    /// Opens (or closes) the parachute at the size of the racer's parachute level (1 without upgrade
    /// effect data in the scene), raising the label by twice that size.
    void OnGlide(bool active);
    bool gliding() const { return m_Gliding; }
    /// Takes a new leg into the elements that roll away (its object) and shrink (its visual).
    void AddLeg(GameObject* leg, Transform* legVisual);

    void Awake() override;
    void OnDestroy() override;
    void Visit(Archive& archive) override;

private:
    Ref<PlayerController> m_Player;
    std::vector<Tween> m_RetractTweens;
    std::vector<Tween> m_GlideTweens;
    Tween m_LabelTween;
    Tween m_RollingPartTween;
    Tween m_ActivationCall;
    Vector3 m_LabelBaseOffset{0, 0, 0};
    Vector3 m_RollingPartBasePosition{0, 0, 0};
    bool m_Gliding = false;
};
