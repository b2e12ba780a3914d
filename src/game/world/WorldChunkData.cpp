/*
 * Answers when and where a course piece may be used, from a level window and two sky flags, and
 * hands out its template through a lazy reference.
 */
#include "game/world/WorldChunkData.h"

#include "game/flow/SaveManager.h"
#include "game/world/WorldChunk.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

WorldChunk* WorldChunkData::Prefab() const {
    WorldChunk* prefab = m_Prefab.get();
    if (!prefab && !m_Prefab.path.empty())
        Debug::LogError("The chunk " + name() + " names a template that cannot be loaded: " + m_Prefab.path, this);
    return prefab;
}

// With a window of (5, −1), level 4 fails the first test, while level 5 and up pass both because
// −1 leaves the upper side open.
bool WorldChunkData::IsUsable() const {
    const int level = SaveManager::GetLevel();
    return (m_MinMaxLevel.x == -1 || level >= m_MinMaxLevel.x) && (m_MinMaxLevel.y == -1 || level <= m_MinMaxLevel.y);
}

bool WorldChunkData::IsSpawnableInSky() const { return (int(m_SkyCompatibility) & 1) != 0; }

bool WorldChunkData::CanReceiveSkyChunksAtEnd() const { return (int(m_SkyCompatibility) & 2) != 0; }

void WorldChunkData::Visit(Archive& archive) {
    archive.Field("m_Prefab", m_Prefab.path);
    archive.Field("m_MinMaxLevel", m_MinMaxLevel);
    archive.Field("m_RythmType", m_RythmType);
    archive.Field("m_Assistance", m_Assistance);
    archive.Field("m_SkyCompatibility", m_SkyCompatibility);
}

REGISTER_ASSET(WorldChunkData)
