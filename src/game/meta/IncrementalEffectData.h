#pragma once
#include "game/meta/IncrementalStat.h"
#include "platform/core/ScriptableObject.h"

/// What the legs and parachute upgrades do to a racer, level by level.
class IncrementalEffectData : public ScriptableObject {
public:
    /// Factor on the walking speed, by legs level.
    IncrementalStat m_LegsWalkSpeedStats;
    /// Factor on the glide's upward force, by parachute level.
    IncrementalStat m_ParachuteStrenghtStats;
    /// Factor on the glide's lowest vertical speed, by parachute level.
    IncrementalStat m_ParachuteMinVelocityStats;
    /// Scale of the opened parachute, by parachute level.
    IncrementalStat m_ParachuteSizeStats;

    void Visit(Archive& archive) override;
};
