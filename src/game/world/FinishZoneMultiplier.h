#pragma once
#include "game/world/FinishZoneEffector.h"

/// A gate that raises a racer's reward multiplier to its own, never lowering it.
class FinishZoneMultiplier : public FinishZoneEffector {
public:
    int m_Multiplier = 1;

    void Awake() override;
    void OnPlayerEnter(PlayerController* racer) override;
    void Visit(Archive& archive) override;
};
