#pragma once
#include "platform/core/Archive.h"
#include "platform/core/Component.h"

/// Removes short-lived effect objects: destroys its object on the first frame more than m_Delay seconds of game
/// time after its creation.
class SelfDestroy : public Component {
public:
    /// Seconds of game time the object lives.
    float m_Delay = 1.f;

    void Awake() override;
    void Update() override;
    void Visit(Archive& archive) override { archive.Field("m_Delay", m_Delay); }

private:
    float m_Time = 0.f;
};
