/*
 * Sets a racer's velocity on entry instead of adding a force, so the result does not depend on its
 * mass. Sideways speed is kept, while forward and upward speed are brought to at least the set
 * values.
 */
#include "game/obstacles/Booster.h"

#include <algorithm>

#include "game/racers/PlayerController.h"
#include "platform/anim/Animator.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

namespace {
/// Seconds the racer's vertical clamp stays off, so the throw is not cut short.
constexpr float c_ExternalForceTime = 2;
}  // namespace

void Booster::Apply(PlayerController* player) {
    if (ParticleSystem* fx = m_BoostFX) fx->Play(true);
    if (Animator* anim = m_Anim) anim->SetTrigger("Apply");
    Rigidbody* rb = player->m_RB;
    // Without a body the effects have already played, but there is no throw and no haptic pulse.
    if (!rb) return;
    float s = s_Multiplier;
    Vector3 v = rb->velocity();
    float forward = v.z;
    // With the defaults and a factor of 1, a racer at 20 m/s leaves at 35 and one at 40 leaves at
    // 45.
    if (forward > m_VelocityForward * s) forward += m_VelocityForwardMinAdd * s;
    forward = std::max(m_VelocityForward * s, forward);
    float up = std::max(m_VelocityUp * s, v.y);
    rb->SetVelocity({v.x, up, forward});
    player->AppliedExternalForce(c_ExternalForceTime);
    if (player->IsHuman()) Haptics::Play(HapticType::HeavyImpact);
}

void Booster::Visit(Archive& archive) {
    archive.Field("m_VelocityForward", m_VelocityForward);
    archive.Field("m_VelocityForwardMinAdd", m_VelocityForwardMinAdd);
    archive.Field("m_VelocityUp", m_VelocityUp);
    archive.Field("m_BoostFX", m_BoostFX);
    archive.Field("m_Anim", m_Anim);
}

REGISTER_COMPONENT(Booster)
