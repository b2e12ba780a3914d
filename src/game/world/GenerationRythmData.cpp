/*
 * Tells whether a pattern may be drawn at the saved level: with bounds (5, 10) it is usable from
 * level 10 on, with (5, −1) from level 6.
 */
#include "game/world/GenerationRythmData.h"

#include "game/flow/SaveManager.h"

bool GenerationRythmData::IsUsable() const {
    const int level = SaveManager::GetLevel();
    return (m_MinMaxLevel.x == -1 || level > m_MinMaxLevel.x) && (m_MinMaxLevel.y == -1 || level >= m_MinMaxLevel.y);
}

void GenerationRythmData::Visit(Archive& archive) {
    archive.Field("m_PatternRythm", m_PatternRythm);
    archive.Field("m_MinMaxLevel", m_MinMaxLevel);
}

REGISTER_ASSET(GenerationRythmData)
