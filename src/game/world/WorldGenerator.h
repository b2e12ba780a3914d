#pragma once
#include <array>
#include <limits>
#include <vector>

#include "framework/structure/SingletonMB.h"
#include "game/world/FinishZonePlacer.h"
#include "game/world/GenerationRythmData.h"
#include "game/world/WorldChunkData.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Event.h"
#include "platform/physics/Physics.h"

class LaneActivator;
class Transform;
class VictoryLine;
class WorldChunk;
class WorldThemeData;

/// What one generation composed, in the terms of the level data: for reports and tools.
struct WorldGenerationReport {
    /// The chunk count of the level from the curve, before any cohort factor.
    int baseCount = 0;
    /// The number of course chunks asked for.
    int count = 0;
    std::vector<ERythmType> rhythm;
    /// Names of the patterns drawn for the rhythm, in drawing order.
    std::vector<const GenerationRythmData*> patterns;
    /// The records of the laid course chunks in laying order (the sky run excluded).
    std::vector<const WorldChunkData*> laid;
    /// The forced set in its order.
    std::vector<const WorldChunkData*> forced;
    /// Index in the course of the chunk that received the sky run; −1 when there is none.
    int skyReceiver = -1;
    /// The records of the sky run, in laying order; empty when it was discarded or disabled.
    std::vector<const WorldChunkData*> sky;
};

/// Composes the course of the current level from world chunks and rhythm patterns, lays it on the human
/// racer's lane, copies it onto the computer racers' lanes, dresses it in the current theme, and clears it.
class WorldGenerator : public SingletonMB<WorldGenerator> {
public:
    /// Width of one lane in metres.
    static constexpr float c_LaneWidth = 7;
    static constexpr float c_BorderWidth = 2;

    // Tuning.
    /// Chunk count range of a level (x = fewest, y = most).
    Vector2Int m_MinMaxChunks{0, 0};
    /// Maps level progress L / m_MaxLevel to the position inside m_MinMaxChunks.
    AnimationCurve m_ChunksEvolution;
    int m_MaxLevel = 0;
    /// Share of killing obstacles forced into a solo run.
    float m_KillingObstacleRatio = 0.3f;
    /// Whether the computer racers get lanes of their own.
    bool m_LaneMode = true;
    /// From one lane to the next; the human lane is lane 0.
    Vector3 m_LaneOffset{0, 0, 0};
    /// Seeds the shared generator with the level number, so a level is the same every time.
    bool m_Seed = false;
    /// Forces every usable chunk whose window opens at this level into it.
    bool m_ForceNewChunks = false;
    /// A debug switch: every course gets a sky run, whatever its level.
    bool ForceSkyChunks = false;
    /// First level with a sky run; negative: never.
    int m_SkyChunksStartLevel = -1;
    int m_MinSkyChunksCount = 1;
    /// Inclusive.
    int m_MaxSkyChunksCount = 3;
    /// First course index that may receive the sky run.
    int m_MinChunksBeforeSky = 1;
    /// Course chunks that must follow the end of the sky run.
    int m_MinChunksAfterSky = 1;
    /// From the receiving chunk's end point to the sky run's origin, in world axes.
    Vector3 m_OffsetFromReceivableEndPoint{0, 0, 0};
    /// Free height demanded above and below the sky run.
    float m_HeightMargin = 5;
    /// Placed at every chunk seam; may be empty.
    Ref<Transform> m_JointPrefab;
    Ref<VictoryLine> m_ABTestVictoryLinePrefab;
    Ref<VictoryLine> m_OneLaneABTestVictoryLinePrefab;
    Ref<LaneActivator> m_StartLaneActivator;
    /// Opens the course when a special race start is active.
    Ref<WorldChunkData> m_ForcedStartChunk;

    // Pools, loaded at creation and grown by the first generation's cohort set-up. Assets outlive the generator.
    std::vector<WorldChunkData*> m_WorldChunkDataList;
    std::vector<GenerationRythmData*> m_RythmDataList;
    std::vector<WorldChunkData*> m_SoloChunkData;

    /// Builds the level with that many computer lanes beside the human racer's. Call only on a cleared generator.
    void Generate(int additionalLaneCount);
    /// Removes every lane with all it holds; the finish line stays.
    void Clear();

    /// Additional lanes + 1, also when no computer lane was built.
    int CurrentLaneCount() const { return m_CurrentLaneCount; }
    /// Laid course chunks in order, then the sky run's; valid until Clear.
    const std::vector<WorldChunk*>& SpawnedChunks() const { return m_SpawnedChunks; }
    /// Lane 0 is the human racer's, then the computer lanes in order.
    const std::vector<Ref<GameObject>>& Lanes() const { return m_Lanes; }
    /// The one finish line, made by the first generation; null before it or without a template.
    VictoryLine* CurrentVictoryLine() const;
    /// The finish line's zone; null without one.
    FinishZonePlacer* CurrentFinishZone() const { return m_FinishZone; }
    /// World height below which a racer has left the course for good: well under its lowest solid part.
    float FallOutHeight() const { return m_FallOutHeight; }
    /// What the last generation composed.
    const WorldGenerationReport& LastGeneration() const { return m_Report; }
    /// Raised once per generation with SpawnedChunks itself.
    static inline Event<const std::vector<WorldChunk*>&> OnWorldGenerated;

    /// The chunk count of that level from the curve: ceil(x + curve(L / m_MaxLevel) × (y − x)).
    int BaseChunkCount(int level) const;
    /// `count` section kinds drawn pattern by pattern from `possibleRythms`, cut at the end and without CLIMB in
    /// "NoClimbingLD"; refills `cachedRythms` when given. Empty, after an error, when no pattern is possible.
    std::vector<ERythmType> ComposeLevelRythm(int count, const std::vector<GenerationRythmData*>& possibleRythms,
                                              std::vector<ERythmType>* cachedRythms = nullptr);
    /// Puts each forced chunk not yet chosen in place of a chosen chunk of the same kind and assistance (else of
    /// any unforced one); never replaces a forced chunk. Logs a warning for each that finds no place.
    void IncludeForcedChunks(std::vector<WorldChunkData*>& chunksToSpawn,
                             const std::vector<WorldChunkData*>& forcedChunks);
    /// Rebuilds the theme's borders, pylons, floors and background around the course; nothing without a level.
    void GenerateWorldEnd();
    /// Places one pylon on the lowest solid floor under that z; none when the ray meets no floor.
    void SpawnPylon(const Transform* pylonPrefab, float zPos);

    /// Logs, in one message, every chunk that arrives after level 0, by the level it arrives at.
    void PrintCurrentChunkDiscovery() const;
    /// Logs, in one message, the chunk count and the killing-obstacle count of every level up to m_MaxLevel.
    void PrintChunksCountPerLevel() const;

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    /// Keeps the salts of a level's attempts apart: far more than there are levels.
    static constexpr int c_AttemptSaltStride = 1 << 20;

    void CheckABTest();
    void GenerateWorld(int additionalLaneCount);
    /// The salt of the race's random draws after its course is composed: the level and the game mode's attempt.
    static int RaceSalt(int level);
    std::vector<WorldChunkData*> ChooseChunks(const std::vector<WorldChunkData*>& candidates);
    void SpawnSkyChunks(Transform* lane, const std::vector<WorldChunkData*>& possibleChunks);
    /// Lays the record's template so its start point lands on the attach point, with joints at both ends.
    WorldChunk* LayChunk(const WorldChunkData& record, const Vector3& attachPosition, const Quaternion& attachRotation,
                         Transform* parent);
    void PlaceJoint(const Vector3& position, Transform* parent);
    void GenerateAILanes(GameObject* lane, int count);
    void MeasureFallOutHeight(const GameObject& lane);
    void OnThemeDataLoaded(WorldThemeData* data);
    void ClearThemeElements();
    bool IsSoloMode() const;

    std::vector<Ref<GameObject>> m_Lanes;
    std::vector<WorldChunk*> m_SkyChunksReceivableChunks;
    std::array<RaycastHit, 10> m_RaycastHits{};
    std::vector<ERythmType> m_LevelRythm;
    bool m_HasCheckedABTestChunks = false;
    bool m_IgnoreChunkLevelRequirement = false;
    std::vector<Ref<GameObject>> m_ThemeElements;
    Ref<VictoryLine> m_VictoryLine;
    Ref<FinishZonePlacer> m_FinishZone;
    float m_FallOutHeight = -std::numeric_limits<float>::infinity();
    std::vector<WorldChunk*> m_SpawnedChunks;
    int m_CurrentLaneCount = 1;
    WorldGenerationReport m_Report;
    Subscription m_ThemeSubscription;
};
