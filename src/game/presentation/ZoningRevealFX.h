#pragma once
#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/ParticleSystem.h"

/// Plays a burst when a newly unlocked colour theme has been applied.
class ZoningRevealFX : public Component {
public:
    Ref<ParticleSystem> m_FX;

    void Awake() override;
    void Visit(Archive& archive) override { archive.Field("m_FX", m_FX); }

private:
    Subscription m_Subscription;
};
