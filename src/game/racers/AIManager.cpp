/*
 * Collects the AI hints from the chunks of each generated world and answers which of them cover a
 * given Z. AIPlayerController draws its skill here in Awake and queries the hints from its Update.
 */
#include "game/racers/AIManager.h"

#include "game/flow/SaveManager.h"
#include "game/racers/AIPlayerController.h"
#include "game/racers/AISegment.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/math/Vec.h"

REGISTER_COMPONENT(AIManager)

void AIManager::Visit(Archive& archive) {
    archive.Field("m_LowAIMinMaxSkill", m_LowAIMinMaxSkill);
    archive.Field("m_HighAIMinMaxSkill", m_HighAIMinMaxSkill);
    archive.Field("m_MaxLevel", m_MaxLevel);
}

void AIManager::Awake() {
    m_WorldGenerated = WorldGenerator::OnWorldGenerated.Subscribe(
        [this](const std::vector<WorldChunk*>& chunks) { OnWorldGenerated(chunks); });
}

void AIManager::OnDestroySpecific() { m_WorldGenerated.Reset(); }

void AIManager::OnWorldGenerated(const std::vector<WorldChunk*>& spawnedChunks) {
    // Hints of the previous level must go first, or racers would follow stretches of a world that
    // was replaced.
    m_AISegments.clear();
    for (const WorldChunk* chunk : spawnedChunks) {
        if (!chunk) continue;
        for (AISegment* segment : chunk->GetComponentsInChildren<AISegment>()) m_AISegments.push_back(segment);
    }
}

AIPointInfos& AIManager::GetInfos(float zPosition) {
    m_CachedInfos.m_OverlapingSegments.clear();
    for (const Ref<AISegment>& hint : m_AISegments)
        if (AISegment* segment = hint; segment && segment->IsOnPoint(zPosition))
            m_CachedInfos.m_OverlapingSegments.push_back(segment);
    return m_CachedInfos;
}

void AIManager::SetSkillLevel(AIPlayerController& ai) const {
    // Level 15 of 30 gives 0.5, and with the default ranges a skill between 0.4 and 0.7. A maximum
    // of zero or less selects the high range and avoids the division.
    const float t = m_MaxLevel > 0 ? float(SaveManager::GetLevel()) / float(m_MaxLevel) : 1.0f;
    const Vector2 range = Vec2::Lerp(m_LowAIMinMaxSkill, m_HighAIMinMaxSkill, t);
    ai.m_Skill = Random::Range(range.x, range.y);
}
