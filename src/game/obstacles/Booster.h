#pragma once
#include "game/obstacles/ATriggerElement.h"
#include "platform/core/Archive.h"

class Animator;
class ParticleSystem;

/// A speed pad: throws every racer that enters it forward and up.
class Booster : public ATriggerElement {
public:
    /// Forward speed given, m/s, before the global factor.
    float m_VelocityForward = 35;
    /// Extra forward speed, m/s, for a racer already faster than that.
    float m_VelocityForwardMinAdd = 5;
    /// Upward speed given, m/s.
    float m_VelocityUp = 6;
    /// Played on use; may be empty.
    Ref<ParticleSystem> m_BoostFX;
    /// Receives the trigger "Apply" on use; may be empty.
    Ref<Animator> m_Anim;

    void Apply(PlayerController* player) override;
    void ApplyOnStay(PlayerController*) override {}
    void ApplyOnExit(PlayerController*) override {}
    void Visit(Archive& archive) override;
};
