#pragma once
#include "platform/core/Archive.h"
#include "platform/core/Component.h"

class ParticleSystem;

/// Plays a burst when a newly unlocked colour theme has been applied.
class ZoningRevealFX : public Component {
public:
    Ref<ParticleSystem> m_FX;

    void Awake() override;
    void OnDestroy() override;
    void Visit(Archive& archive) override { archive.Field("m_FX", m_FX); }

private:
    std::uint64_t m_Token = 0;
};
