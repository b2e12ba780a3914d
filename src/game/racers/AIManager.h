#pragma once
#include <vector>

#include "framework/structure/SingletonMB.h"
#include "game/racers/AIPointInfos.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"

class AIPlayerController;
class AISegment;
class WorldChunk;

/// Holds the computer racers' hints of the current level and hands out their skills, which grow with the
/// player's level from m_LowAIMinMaxSkill to m_HighAIMinMaxSkill.
class AIManager : public SingletonMB<AIManager> {
public:
    /// Skill range (min, max) at level 0.
    Vector2 m_LowAIMinMaxSkill{0.2f, 0.5f};
    /// Skill range (min, max) at m_MaxLevel and beyond.
    Vector2 m_HighAIMinMaxSkill{0.6f, 0.9f};
    /// Level at which the high range is reached.
    int m_MaxLevel = 30;

    /// The hints whose stretch contains that Z. The same record for every caller, overwritten by the next
    /// query: use it at once.
    AIPointInfos& GetInfos(float zPosition);
    /// Draws the racer's skill, uniform in the range of the saved level.
    void SetSkillLevel(AIPlayerController& ai) const;
    /// Every hint of the current level, chunk by chunk in level order.
    const std::vector<Ref<AISegment>>& Segments() const { return m_AISegments; }

    void Awake() override;
    void OnDestroySpecific() override;
    void Visit(Archive& archive) override;

private:
    void OnWorldGenerated(const std::vector<WorldChunk*>& spawnedChunks);

    std::vector<Ref<AISegment>> m_AISegments;
    AIPointInfos m_CachedInfos;
    Subscription m_WorldGenerated;
};
