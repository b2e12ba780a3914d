/*
 * Turns an upgrade level into an effect value between two bounds.
 */
#include "game/meta/IncrementalStat.h"

#include "platform/core/Archive.h"
#include "platform/math/Mathf.h"

float IncrementalStat::GetValue(int level) const {
    // A stat without levels is already at its last value.
    float fraction = m_MaxLevel > 0 ? float(level) / float(m_MaxLevel) : 1.0f;
    // With bounds 1 and 2 and m_MaxLevel 4, level 1 gives 1.25 and level 6 stays at 2.
    return Mathf::Lerp(m_MinMaxValues.x, m_MinMaxValues.y, fraction);
}

void IncrementalStat::Visit(Archive& archive) {
    archive.Field("m_MaxLevel", m_MaxLevel);
    archive.Field("m_MinMaxValues", m_MinMaxValues);
    archive.Field("m_EvolutionCurve", m_EvolutionCurve);
}
