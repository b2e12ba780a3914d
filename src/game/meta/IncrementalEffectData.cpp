/*
 * Ties the four per-level stats to their field names in the archive; IncrementalStat computes the
 * actual values.
 */
#include "game/meta/IncrementalEffectData.h"

#include "platform/core/Archive.h"

void IncrementalEffectData::Visit(Archive& archive) {
    archive.Field("m_LegsWalkSpeedStats", m_LegsWalkSpeedStats);
    archive.Field("m_ParachuteStrenghtStats", m_ParachuteStrenghtStats);
    archive.Field("m_ParachuteMinVelocityStats", m_ParachuteMinVelocityStats);
    archive.Field("m_ParachuteSizeStats", m_ParachuteSizeStats);
}

REGISTER_ASSET(IncrementalEffectData)
