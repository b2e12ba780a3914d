/*
 * Builds a level in one pass: the usable patterns give a rhythm, the rhythm picks chunks, and the
 * chunks are laid end to end under one lane, each on the end point of the one before. The finish
 * line goes to the course's end, a sky run may be attached, and only then is the lane copied for
 * the computer racers, so the copies carry everything laid so far. The theme dressing is a
 * separate step that also runs again when a theme is loaded. m_SpawnedChunks and m_Lanes carry the
 * result between the steps, so Clear has to come before the next Generate.
 */
#include "game/world/WorldGenerator.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/utilities/ExtensionMethodsList.h"
#include "game/flow/Constants.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/SaveManager.h"
#include "game/flow/StartManager.h"
#include "game/presentation/ThemeManager.h"
#include "game/world/BackgroundAdditions.h"
#include "game/world/FinishZonePlacer.h"
#include "game/world/Floors.h"
#include "game/world/ForcedLane.h"
#include "game/world/LaneActivator.h"
#include "game/world/VictoryLine.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldThemeData.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/physics/Collider.h"

namespace {
// The event is static and outlives each generator, so its listeners are dropped by the process
// reset rather than by an instance.
[[maybe_unused]] const bool c_WorldGeneratedReset =
    ProcessReset::Register(ProcessReset::Layer::Game, [] { WorldGenerator::OnWorldGenerated.Clear(); });
}  // namespace

using QuilloPackages::Tech::ExtensionMethodsList;

namespace {
// Pylons start this far before the start line and stand this far to the side of lane 0.
constexpr float c_FirstPylonZ = -10;
const Vector3 c_PylonOffset(-10.5f, 0, 0);
// A racer this far under the course's lowest solid part can land on nothing any more.
constexpr float c_FallOutDepth = 20;

template <class T> bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

void WorldGenerator::Awake() {
    m_WorldChunkDataList = Resources::LoadAll<WorldChunkData>(Constants::Data::c_WorldChunkPath);
    m_RythmDataList = Resources::LoadAll<GenerationRythmData>(Constants::Data::c_RythmDataPath);
    m_HasCheckedABTestChunks = false;
    m_IgnoreChunkLevelRequirement = false;
    if (ThemeManager* themes = ThemeManager::Instance())
        m_ThemeSubscription =
            themes->OnThemeDataLoaded.Subscribe([this](WorldThemeData* data) { OnThemeDataLoaded(data); });
}

// The cohort set-up comes first because it creates the finish line, extends the pools and may
// switch on the seed and the sky run, all of which GenerateWorld reads.
void WorldGenerator::Generate(int additionalLaneCount) {
    CheckABTest();
    if (LaneActivator* start = m_StartLaneActivator) start->Activate(additionalLaneCount);
    GenerateWorld(additionalLaneCount);
}

VictoryLine* WorldGenerator::CurrentVictoryLine() const { return m_VictoryLine; }

bool WorldGenerator::IsSoloMode() const {
    GameModeManager* modes = GameModeManager::Instance();
    return modes && modes->IsSoloMode();
}

void WorldGenerator::CheckABTest() {
    if (Constants::AbTest::IsOneLaneABTest()) m_LaneMode = false;
    // The rest runs once per Awake: a second pass would append the same extra chunks to the pools
    // again and create another finish line. The lane mode above is applied on every call.
    if (m_HasCheckedABTestChunks) return;
    m_HasCheckedABTestChunks = true;

    // The mode is read here for the first generation only, so the finish line and the solo pool
    // stay as that generation chose them.
    const bool solo = IsSoloMode();
    VictoryLine* lineTemplate =
        solo || Constants::AbTest::IsOneLaneABTest() ? m_OneLaneABTestVictoryLinePrefab : m_ABTestVictoryLinePrefab;
    if (lineTemplate) {
        // The line hangs under the generator and not under a lane, which is why it survives Clear
        // and only has to be moved for the next course.
        m_VictoryLine = Instantiate(lineTemplate, transform());
        m_FinishZone = m_VictoryLine->GetComponentsInChildren<FinishZonePlacer>(true).front();
    }

    if (Constants::AbTest::IsNewLDABTest()) {
        for (WorldChunkData* chunk : Resources::LoadAll<WorldChunkData>(Constants::Data::c_ABTestWorldChunkPath))
            m_WorldChunkDataList.push_back(chunk);
        if (Constants::IsABTestSet(Constants::AbTest::c_LDUpfront)) m_IgnoreChunkLevelRequirement = true;
    }
    if (solo) m_SoloChunkData = Resources::LoadAll<WorldChunkData>(Constants::Data::c_SoloWorldChunkPath);
    if (Constants::IsABTestSet(Constants::AbTest::c_InteractiveObstacles1)) {
        for (WorldChunkData* chunk : Resources::LoadAll<WorldChunkData>(Constants::Data::c_TrapsWorldChunkPath))
            m_WorldChunkDataList.push_back(chunk);
        for (GenerationRythmData* pattern :
             Resources::LoadAll<GenerationRythmData>(Constants::Data::c_TrapsRythmDataPath))
            m_RythmDataList.push_back(pattern);
    }
    // These modes need the same course at the same level, so they switch the seed on whatever the
    // tuning says.
    if (solo || Constants::IsABTestSet(Constants::AbTest::c_EliminationRace)) m_Seed = true;
    if (Constants::IsABTestSet(Constants::AbTest::c_SkyChunks)) m_SkyChunksStartLevel = 3;
}

// Rounds up, so a range of 10 to 20 with a curve value of 0.33 gives 13.3 and therefore 14 chunks.
// The level is not clamped: past m_MaxLevel the curve is evaluated beyond 1.
int WorldGenerator::BaseChunkCount(int level) const {
    const float progress = m_ChunksEvolution.Evaluate(float(level) / float(m_MaxLevel));
    const float count = float(m_MinMaxChunks.x) + progress * float(m_MinMaxChunks.y - m_MinMaxChunks.x);
    return Mathf::CeilToInt(count);
}

void WorldGenerator::GenerateWorld(int additionalLaneCount) {
    const int level = SaveManager::GetLevel();
    m_Report = WorldGenerationReport{};
    // Seeding has to precede the first draw. From here on the order and number of draws are part
    // of the level: an added or moved Random call changes every seeded course after it.
    if (m_Seed) Random::InitState(level);

    GameObject* lane = GameObject::Create("Lane");

    std::vector<WorldChunkData*> chunkCandidates;
    for (WorldChunkData* chunk : m_WorldChunkDataList)
        if (m_IgnoreChunkLevelRequirement || chunk->IsUsable()) chunkCandidates.push_back(chunk);
    std::vector<GenerationRythmData*> patternCandidates;
    for (GenerationRythmData* pattern : m_RythmDataList)
        if (pattern->IsUsable()) patternCandidates.push_back(pattern);

    const int baseCount = BaseChunkCount(level);

    std::vector<WorldChunkData*> forced;
    if (m_ForceNewChunks)
        for (WorldChunkData* chunk : chunkCandidates)
            if (chunk->m_MinMaxLevel.x == level) forced.push_back(chunk);
    if (IsSoloMode()) {
        // Taken from the count before the cohort factor and rounded down: 12 chunks at a ratio of
        // 0.3 give 3.6, so 3 are drawn.
        int killing = Mathf::FloorToInt(m_KillingObstacleRatio * float(baseCount));
        std::vector<WorldChunkData*> remaining;
        for (WorldChunkData* chunk : m_SoloChunkData)
            if (chunk->IsUsable()) remaining.push_back(chunk);
        // Draws without putting back. A chunk that is already forced still uses up its draw, so
        // fewer than the computed number may be added, and a small pool simply runs out.
        for (; killing > 0 && !remaining.empty(); --killing) {
            const int index = Random::Range(0, int(remaining.size()));
            if (!Contains(forced, remaining[size_t(index)])) forced.push_back(remaining[size_t(index)]);
            remaining.erase(remaining.begin() + index);
        }
    }

    const bool skyEnabled = ForceSkyChunks || (m_SkyChunksStartLevel >= 0 && level >= m_SkyChunksStartLevel);
    m_SkyChunksReceivableChunks.clear();

    int count = baseCount;
    // Lengthens the course only: 12 chunks become 16.8 and so 17, while the killing obstacles
    // above stay at the share of 12.
    if (Constants::IsABTestSet(Constants::AbTest::c_GlideLightLongerLevels))
        count = Mathf::CeilToInt(float(baseCount) * 1.4f);

    m_LevelRythm = ComposeLevelRythm(count, patternCandidates, &m_LevelRythm);
    std::vector<WorldChunkData*> chosen = ChooseChunks(chunkCandidates);

    if (!forced.empty()) IncludeForcedChunks(chosen, forced);
    // The start chunk goes in after the forced ones have been placed, so none of them can replace
    // it at the head of the course.
    StartManager* start = StartManager::Instance();
    if (start && start->CurrentStartMode() != StartMode::None && m_ForcedStartChunk)
        chosen.insert(chosen.begin(), m_ForcedStartChunk.get());

    // Exactly `count` chunks: after a start chunk the last chosen one is left out.
    const int laid = std::min(count, int(chosen.size()));
    Transform* laneTransform = lane->transform();
    for (int h = 0; h < laid; ++h) {
        const WorldChunkData& record = *chosen[size_t(h)];
        // The first chunk attaches to the generator itself, later ones to the last chunk really
        // laid. A chunk that fails to load therefore leaves no gap, only a shorter course.
        const Transform& attach = m_SpawnedChunks.empty() ? *transform() : *m_SpawnedChunks.back()->m_EndPoint;
        WorldChunk* chunk = LayChunk(record, attach.position(), attach.rotation(), laneTransform);
        if (!chunk) continue;
        m_SpawnedChunks.push_back(chunk);
        m_Report.laid.push_back(&record);
        if (skyEnabled && h >= m_MinChunksBeforeSky && record.CanReceiveSkyChunksAtEnd())
            m_SkyChunksReceivableChunks.push_back(chunk);
    }

    // Read before the sky run is laid, because SpawnSkyChunks appends its chunks to the same list
    // and back() would then no longer be the end of the course.
    const Vector3 end =
        m_SpawnedChunks.empty() ? transform()->position() : m_SpawnedChunks.back()->m_EndPoint->position();
    if (VictoryLine* line = m_VictoryLine) line->PlaceAt(end);

    if (skyEnabled) SpawnSkyChunks(laneTransform, chunkCandidates);

    // The human lane is stored before the copies, since the rest of the code takes front() as lane
    // 0. The height is measured while this lane is still the only one and active; the line must
    // already stand in its place, because its colliders count too.
    m_Lanes.emplace_back(lane);
    MeasureFallOutHeight(*lane);
    GenerateAILanes(lane, additionalLaneCount);
    m_CurrentLaneCount = additionalLaneCount + 1;

    m_Report.baseCount = baseCount;
    m_Report.count = count;
    m_Report.rhythm = m_LevelRythm;
    m_Report.forced.assign(forced.begin(), forced.end());

    // Listeners receive the list with the sky run included, but before this course has its theme
    // dressing. In a seeded level they still draw from the course's random sequence, as the reseed
    // follows below.
    OnWorldGenerated.Invoke(m_SpawnedChunks);
    GenerateWorldEnd();

    if (m_Seed) Random::Reseed(RaceSalt(level));
}

// The first attempt at level 7 gives 7 and the third gives 7 + 2 × 1048576 = 2097159. Without a
// game mode the salt is the plain level.
int WorldGenerator::RaceSalt(int level) {
    const GameModeManager* modes = GameModeManager::Instance();
    const AGameMode* mode = modes ? modes->GameMode() : nullptr;
    // A retried race is raced anew on the same course: its draws differ from the attempt before.
    const int retries = mode ? mode->Attempt() - 1 : 0;
    return level + retries * c_AttemptSaltStride;
}

// Strings whole patterns together until the count is reached, drawing with repetition. Besides
// returning the sections it records every drawn pattern in the report, also one that added
// nothing.
std::vector<ERythmType> WorldGenerator::ComposeLevelRythm(int count,
                                                          const std::vector<GenerationRythmData*>& possibleRythms,
                                                          std::vector<ERythmType>* cachedRythms) {
    std::vector<ERythmType> rythm;
    // Takes over the caller's buffer to reuse its memory, which leaves that vector empty;
    // GenerateWorld assigns the returned sections back to it.
    if (cachedRythms) rythm.swap(*cachedRythms);
    rythm.clear();
    rythm.reserve(size_t(std::max(count, 0)));
    m_Report.patterns.clear();
    if (possibleRythms.empty()) {
        if (count > 0)
            Debug::LogError(fmt::format("No usable rhythm pattern at level {}", SaveManager::GetLevel()), this);
        return rythm;
    }
    const bool noClimbing = Constants::IsABTestSet(Constants::AbTest::c_NoClimbingLD);
    // A pattern of nothing but CLIMB adds nothing under "NoClimbingLD"; give up rather than draw forever.
    int fruitlessDraws = 0;
    while (int(rythm.size()) < count && fruitlessDraws < 1000) {
        const GenerationRythmData* pattern = possibleRythms[size_t(Random::Range(0, int(possibleRythms.size())))];
        m_Report.patterns.push_back(pattern);
        const size_t before = rythm.size();
        // Cuts the last pattern: with 5 of 7 sections filled, a pattern of 4 gives its first 2.
        // Skipped CLIMB entries count as taken, so the rhythm may still be short afterwards and
        // the loop draws again.
        const int taken = std::min(count - int(rythm.size()), int(pattern->m_PatternRythm.size()));
        for (int i = 0; i < taken; ++i) {
            const ERythmType kind = pattern->m_PatternRythm[size_t(i)];
            if (noClimbing && kind == ERythmType::CLIMB) continue;
            rythm.push_back(kind);
        }
        // Only an unbroken series of draws without a new section counts towards the limit; one
        // that adds anything starts it again at 0.
        fruitlessDraws = rythm.size() == before ? fruitlessDraws + 1 : 0;
    }
    if (int(rythm.size()) < count)
        Debug::LogError(fmt::format("The rhythm patterns of level {} give no section to lay", SaveManager::GetLevel()),
                        this);
    return rythm;
}

// Picks one chunk per section in rhythm order, never the same chunk twice running. A section
// without a fitting chunk is logged and skipped, so the result can be shorter than the rhythm.
std::vector<WorldChunkData*> WorldGenerator::ChooseChunks(const std::vector<WorldChunkData*>& candidates) {
    std::vector<WorldChunkData*> chosen;
    chosen.reserve(m_LevelRythm.size());
    const WorldChunkData* previous = nullptr;
    int assistanceRun = 0;
    for (ERythmType kind : m_LevelRythm) {
        std::vector<WorldChunkData*> fitting;
        for (WorldChunkData* chunk : candidates)
            if (chunk->m_RythmType == kind && chunk != previous) fitting.push_back(chunk);
        ExtensionMethodsList::Shuffle(&fitting);
        if (fitting.empty()) {
            Debug::LogError(fmt::format("No usable chunk for a {} section at level {}",
                                        EnumNames<ERythmType>::names[size_t(kind)], SaveManager::GetLevel()),
                            this);
            continue;
        }
        WorldChunkData* pick = fitting.front();
        // The list is already shuffled, so the first unassisted entry is still a random choice.
        // When every fitting chunk is an assistance chunk, the original pick stays.
        if (assistanceRun > 0) {
            auto unassisted = std::find_if(fitting.begin(), fitting.end(),
                                           [](const WorldChunkData* chunk) { return !chunk->m_Assistance; });
            if (unassisted != fitting.end()) pick = *unassisted;
        }
        chosen.push_back(pick);
        previous = pick;
        assistanceRun = pick->m_Assistance ? assistanceRun + 1 : 0;
    }
    return chosen;
}

// Works through the forced chunks in order and overwrites entries in place, so the length of the
// course does not change. Entries that are themselves forced are never candidates, which keeps a
// later chunk from pushing out an earlier one.
void WorldGenerator::IncludeForcedChunks(std::vector<WorldChunkData*>& chunksToSpawn,
                                         const std::vector<WorldChunkData*>& forcedChunks) {
    for (WorldChunkData* forced : forcedChunks) {
        bool present = false;
        std::vector<int> candidates;
        for (size_t i = 0; i < chunksToSpawn.size() && !present; ++i) {
            const WorldChunkData* entry = chunksToSpawn[i];
            if (entry == forced)
                present = true;
            else if (Contains(forcedChunks, chunksToSpawn[i]))
                continue;
            else if (entry->m_Assistance == forced->m_Assistance && entry->m_RythmType == forced->m_RythmType)
                candidates.push_back(int(i));
        }
        if (present) continue;
        const std::string warning = "Could not force spawning of chunk: " + forced->name();
        // With no entry of the same kind and assistance, any unforced entry will do, so the course
        // may then depart from the composed rhythm. If all entries are forced already, the chunk
        // is given up with a warning.
        if (candidates.empty()) {
            if (chunksToSpawn.empty()) {
                Debug::LogWarning(warning, forced);
                continue;
            }
            for (size_t i = 0; i < chunksToSpawn.size(); ++i)
                if (!Contains(forcedChunks, chunksToSpawn[i])) candidates.push_back(int(i));
        }
        if (candidates.empty()) {
            Debug::LogWarning(warning, forced);
            continue;
        }
        chunksToSpawn[size_t(candidates[size_t(Random::Range(0, int(candidates.size())))])] = forced;
    }
}

// Returns null when the template or one of its points is missing: the course goes on without the
// chunk, a sky run ends there. For example, an attach point at z 100 and a start point at local z
// −5 put the chunk's root at z 105.
WorldChunk* WorldGenerator::LayChunk(const WorldChunkData& record, const Vector3& attachPosition,
                                     const Quaternion& attachRotation, Transform* parent) {
    const WorldChunk* chunkTemplate = record.Prefab();
    if (!chunkTemplate || !chunkTemplate->m_StartPoint || !chunkTemplate->m_EndPoint) {
        Debug::LogError("The chunk " + record.name() + " has no template with start and end points", &record);
        return nullptr;
    }
    // The start point's raw local offset, not turned by the attach rotation: chunks are authored facing +Z.
    const Vector3 position = attachPosition - chunkTemplate->m_StartPoint->localPosition();
    WorldChunk* chunk = Instantiate(chunkTemplate, position, attachRotation, parent);
    // Joints become siblings of the chunk under the same parent, so they are copied and destroyed
    // with the lane but stay out of anything gathered from the chunk's own children.
    PlaceJoint(attachPosition, parent);
    PlaceJoint(chunk->m_EndPoint->position(), parent);
    return chunk;
}

void WorldGenerator::PlaceJoint(const Vector3& position, Transform* parent) {
    if (const Transform* joint = m_JointPrefab) Instantiate(joint->gameObject(), position, Quat::identity, parent);
}

// The finish line is added separately because it is not a child of the lane. If the lowest
// collider reaches down to y −35, the height becomes −55.
void WorldGenerator::MeasureFallOutHeight(const GameObject& lane) {
    std::vector<Collider*> solids = lane.GetComponentsInChildren<Collider>();
    if (const VictoryLine* line = m_VictoryLine) {
        std::vector<Collider*> zone = line->GetComponentsInChildren<Collider>();
        solids.insert(solids.end(), zone.begin(), zone.end());
    }
    float lowest = std::numeric_limits<float>::infinity();
    for (const Collider* collider : solids) lowest = std::min(lowest, collider->bounds().min().y);
    m_FallOutHeight = lowest - c_FallOutDepth;
}

// Lays the run at the world origin first to learn its size, then looks for a receiving chunk with
// enough free room and moves the whole container there. Its parent is the lane, so the lane copies
// made afterwards contain the run as well.
void WorldGenerator::SpawnSkyChunks(Transform* lane, const std::vector<WorldChunkData*>& possibleChunks) {
    GameObject* container = GameObject::Create("SkyChunks");
    container->transform()->SetParent(lane, true);
    container->transform()->SetPositionAndRotation(Vec3::zero, Quat::identity);
    Bounds box(container->transform()->position(), Vec3::zero);

    // The upper bound of Range is exclusive, so the + 1 lets the tuned maximum occur: 1 and 3 give
    // a run of 1, 2 or 3 chunks.
    const int runLength = Random::Range(m_MinSkyChunksCount, m_MaxSkyChunksCount + 1);
    std::vector<WorldChunkData*> spawnable;
    for (WorldChunkData* chunk : possibleChunks)
        if (chunk->IsSpawnableInSky()) spawnable.push_back(chunk);

    std::vector<const WorldChunkData*> run;
    Vector3 cursor = container->transform()->position();
    Quaternion cursorRotation = Quat::identity;
    const WorldChunkData* previous = nullptr;
    for (int i = 0; i < runLength; ++i) {
        std::vector<WorldChunkData*> draw;
        for (WorldChunkData* chunk : spawnable)
            if (chunk != previous) draw.push_back(chunk);
        // As no chunk follows itself, a single spawnable chunk gives a run of one, whatever length
        // was drawn.
        if (draw.empty()) break;
        const WorldChunkData* record = draw[size_t(Random::Range(0, int(draw.size())))];
        WorldChunk* chunk = LayChunk(*record, cursor, cursorRotation, container->transform());
        if (!chunk) break;
        cursor = chunk->m_EndPoint->position();
        cursorRotation = chunk->m_EndPoint->rotation();
        for (const Collider* collider : chunk->GetComponentsInChildren<Collider>()) box.Encapsulate(collider->bounds());
        run.push_back(record);
        previous = record;
    }

    // Size and centre must be taken while the container still stands at the origin; the centre is
    // kept relative to it, so that it can be added to each receiver's anchor below.
    const Vector3 size = box.size();
    const Vector3 localCenter = container->transform()->InverseTransformPoint(box.center);
    // Switched off so that the run's own colliders cannot be reported by the overlap test.
    container->SetActive(false);

    const int courseCount = int(m_SpawnedChunks.size());
    // With 20 course chunks and 1 to follow, the index is 18, so the run must end before chunk 18
    // does and chunk 19 stays free. On a course too short for the index the limit becomes minus
    // infinity and every receiver is refused.
    const int limitIndex = std::max(courseCount - m_MinChunksAfterSky - 1, m_MinChunksBeforeSky);
    const float zLimit = limitIndex >= 0 && limitIndex < courseCount
                             ? m_SpawnedChunks[size_t(limitIndex)]->m_EndPoint->position().z
                             : -Mathf::c_Infinity;

    // One slot is enough, as the test only asks whether anything at all is in the way.
    std::array<Collider*, 1> overlap{};
    const int layers = Physics::c_DefaultRaycastLayers;
    std::erase_if(m_SkyChunksReceivableChunks, [&](const WorldChunk* receiver) {
        const Vector3 anchor = receiver->m_EndPoint->position() + m_OffsetFromReceivableEndPoint;
        // The box's length is counted forward from the anchor: an anchor at z 300 with a run of 80
        // reaches 380 and is refused when the limit is 370.
        if (anchor.z + size.z > zLimit) return true;
        // The margin is added above and below before halving: a height of 20 with a margin of 5
        // tests 30, a half extent of 15.
        const Vector3 halfExtents = Vector3(size.x, size.y + 2 * m_HeightMargin, size.z) * 0.5f;
        return Physics::OverlapBox(anchor + localCenter, halfExtents, overlap, Quat::identity, layers) > 0;
    });

    if (m_SkyChunksReceivableChunks.empty() || run.empty()) {
        // Destroyed at once and not at the end of the frame, because the lane is copied right
        // after this and the copies would otherwise take the rejected run with them.
        Object::DestroyImmediate(container);
        Debug::LogWarning("Could not found any suitable space to spawn sky chunks", this);
        return;
    }
    const WorldChunk* receiver =
        m_SkyChunksReceivableChunks[size_t(Random::Range(0, int(m_SkyChunksReceivableChunks.size())))];
    container->transform()->SetPositionAndRotation(receiver->m_EndPoint->position() + m_OffsetFromReceivableEndPoint,
                                                   receiver->m_EndPoint->rotation());
    container->SetActive(true);
    for (WorldChunk* chunk : container->GetComponentsInChildren<WorldChunk>()) m_SpawnedChunks.push_back(chunk);
    // Sky chunks stand behind all course chunks in the list, so the position found is also the
    // receiver's index in the course.
    m_Report.skyReceiver =
        int(std::find(m_SpawnedChunks.begin(), m_SpawnedChunks.end(), receiver) - m_SpawnedChunks.begin());
    m_Report.sky = std::move(run);
}

// The lane is inactive while it is copied; each copy is switched on once it stands in place, and
// the original last. With an offset of 7 in x the second copy stands 14 to the side. Without lane
// mode no copy is made, yet the caller still counts the lanes asked for.
void WorldGenerator::GenerateAILanes(GameObject* lane, int count) {
    lane->SetActive(false);
    const Transform* laneTransform = lane->transform();
    for (int i = 1; i <= count && m_LaneMode; ++i) {
        GameObject* copy =
            Instantiate(lane, laneTransform->position() + m_LaneOffset * float(i), laneTransform->rotation());
        m_Lanes.emplace_back(copy);
        copy->SetActive(true);
    }
    lane->SetActive(true);
}

// A theme that arrives before any course exists changes nothing here, as GenerateWorldEnd returns
// without lanes; the next generation picks up the current theme by itself.
void WorldGenerator::OnThemeDataLoaded(WorldThemeData*) { GenerateWorldEnd(); }

void WorldGenerator::ClearThemeElements() {
    // Deactivated first, so that a rebuild in the same frame does not take them for border generators.
    for (const Ref<GameObject>& element : m_ThemeElements)
        if (GameObject* object = element) {
            object->SetActive(false);
            Object::Destroy(object);
        }
    m_ThemeElements.clear();
}

void WorldGenerator::GenerateWorldEnd() {
    if (m_Lanes.empty()) return;
    ThemeManager* themes = ThemeManager::Instance();
    const WorldThemeData* theme = themes ? themes->CurrentData() : nullptr;
    // The old dressing goes before the theme is checked, so losing the theme leaves the course
    // bare rather than in its former look.
    ClearThemeElements();
    if (!theme) return;

    if (theme->m_UseLanesBorders) {
        // The outer edges: the human lane's right side and the last lane's left; a single lane gets both.
        // Sky chunks sit under their container, not directly under the lane, and get none.
        auto border = [&](GameObject* lane, EBorderType side) {
            if (!lane) return;
            // The chunks are collected before any border is built, so the lane's child list is not
            // walked while BuildBorder works. Joints are direct children too, but carry no
            // WorldChunk and are passed over.
            std::vector<GameObject*> chunks;
            for (const auto& child : lane->children())
                if (child->GetComponent<WorldChunk>()) chunks.push_back(child.get());
            for (GameObject* chunk : chunks) ForcedLane::BuildBorder(side, *theme, chunk, &m_ThemeElements);
        };
        border(m_Lanes.front(), EBorderType::RIGHT);
        border(m_Lanes.back(), EBorderType::LEFT);
    }

    // The distance must be positive because it divides below, and the line is needed for the
    // length of the row.
    if (theme->m_UsePylons && theme->m_PylonDistance > 0 && m_VictoryLine) {
        const float z = m_VictoryLine->GetZ();
        // The row runs on through the finish stretch: a line at z 1000 and a distance of 50 give
        // 1750 / 50 = 35 pylons, the first at z −10 and the last at 1690.
        const int count = Mathf::FloorToInt((z + VictoryLine::c_Length) / theme->m_PylonDistance);
        float pylonZ = c_FirstPylonZ;
        for (int i = 0; i < count; ++i, pylonZ += theme->m_PylonDistance) SpawnPylon(theme->m_PylonPrefab, pylonZ);
    }

    if (Floors* floors = Floors::Instance()) floors->SpawnFloor(*theme);
    if (BackgroundAdditions* backgrounds = BackgroundAdditions::Instance()) backgrounds->SpawnBackgrounds(*theme);
}

void WorldGenerator::SpawnPylon(const Transform* pylonPrefab, float zPos) {
    if (!pylonPrefab || m_Lanes.empty() || !m_Lanes.front() || !m_VictoryLine) return;
    const float lineHeight = m_VictoryLine->transform()->position().y;
    // The ray starts at or below height 0 and points up: a line at height 0 starts it at −100, one
    // at −50 starts it at −150. Floor lying under that start is not found.
    const Vector3 origin(0, -std::abs(lineHeight - VictoryLine::c_Height), zPos);
    const int hits = Physics::RaycastNonAlloc(origin, Vec3::up, m_RaycastHits, Physics::c_Infinity,
                                              LayerMask::GetMask({"Gameplay/Floor"}));
    // All hits are compared, so their order does not matter. Triggers are no floor to stand under,
    // and at most as many hits as m_RaycastHits has room for are seen.
    const RaycastHit* lowest = nullptr;
    for (int i = 0; i < hits; ++i) {
        const RaycastHit& hit = m_RaycastHits[size_t(i)];
        if (hit.collider->isTrigger()) continue;
        if (!lowest || hit.point.y < lowest->point.y) lowest = &hit;
    }
    if (!lowest) return;
    // Parented to the human lane, so Clear removes the pylon with it, and also listed as a theme
    // element, so a change of theme can remove it alone.
    GameObject* pylon = Instantiate(pylonPrefab->gameObject(), lowest->point + c_PylonOffset, pylonPrefab->rotation(),
                                    m_Lanes.front()->transform());
    m_ThemeElements.emplace_back(pylon);
}

// Destroys at once, so a Generate in the same frame meets nothing of the old course. The chunk
// lists hold raw pointers into the lanes and must be emptied together with them; the first new
// chunk would otherwise attach to the old course's end.
void WorldGenerator::Clear() {
    for (const Ref<GameObject>& lane : m_Lanes)
        if (GameObject* object = lane) {
            object->SetActive(false);
            Object::DestroyImmediate(object);
        }
    m_Lanes.clear();
    m_SpawnedChunks.clear();
    m_SkyChunksReceivableChunks.clear();
    m_ThemeElements.clear();
}

// Reads both asset folders afresh instead of the pools, so the list is the same whatever cohort
// the device is in and whether or not a level was generated.
void WorldGenerator::PrintCurrentChunkDiscovery() const {
    struct Entry {
        const WorldChunkData* chunk;
        bool abTesting;
    };
    std::vector<Entry> entries;
    for (const WorldChunkData* chunk : Resources::LoadAll<WorldChunkData>(Constants::Data::c_WorldChunkPath))
        entries.push_back({chunk, false});
    std::vector<const WorldChunkData*> abChunks;
    for (const WorldChunkData* chunk : Resources::LoadAll<WorldChunkData>(Constants::Data::c_ABTestWorldChunkPath))
        if (!Contains(abChunks, chunk)) abChunks.push_back(chunk);
    for (const WorldChunkData* chunk : abChunks) entries.push_back({chunk, true});
    // The stable sort keeps regular chunks ahead of test chunks that arrive at the same level.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.chunk->m_MinMaxLevel.x < b.chunk->m_MinMaxLevel.x;
    });
    std::string text;
    for (const Entry& entry : entries)
        if (entry.chunk->m_MinMaxLevel.x > 0)
            text += fmt::format("{0}: {1} {2}\n", entry.chunk->m_MinMaxLevel.x, entry.chunk->name(),
                                entry.abTesting ? "<color=cyan>ABTesting</color>" : "");
    Debug::Log(text, this);
}

// Uses the same rounding as the solo branch of GenerateWorld, so the two must change together. The
// figures leave out the cohort factor for longer levels.
void WorldGenerator::PrintChunksCountPerLevel() const {
    std::string text;
    for (int level = 1; level <= m_MaxLevel; ++level) {
        const int count = BaseChunkCount(level);
        text += fmt::format("Level {0}: {1} (killing obstacles: {2})\n", level, count,
                            Mathf::FloorToInt(m_KillingObstacleRatio * float(count)));
    }
    Debug::Log(text, this);
}

// ForceSkyChunks is not listed, so the debug switch is neither loaded nor stored and starts off
// each time.
void WorldGenerator::Visit(Archive& archive) {
    archive.Field("m_MinMaxChunks", m_MinMaxChunks, {0, 200});
    archive.Field("m_ChunksEvolution", m_ChunksEvolution);
    archive.Field("m_MaxLevel", m_MaxLevel, {1, 100000});
    archive.Field("m_KillingObstacleRatio", m_KillingObstacleRatio, {0, 1});
    archive.Field("m_LaneMode", m_LaneMode);
    archive.Field("m_LaneOffset", m_LaneOffset, {-100, 100});
    archive.Field("m_Seed", m_Seed);
    archive.Field("m_ForceNewChunks", m_ForceNewChunks);
    archive.Field("m_SkyChunksStartLevel", m_SkyChunksStartLevel);
    archive.Field("m_MinSkyChunksCount", m_MinSkyChunksCount, {0, 50});
    archive.Field("m_MaxSkyChunksCount", m_MaxSkyChunksCount, {0, 50});
    archive.Field("m_MinChunksBeforeSky", m_MinChunksBeforeSky, {0, 200});
    archive.Field("m_MinChunksAfterSky", m_MinChunksAfterSky, {0, 200});
    archive.Field("m_OffsetFromReceivableEndPoint", m_OffsetFromReceivableEndPoint);
    archive.Field("m_HeightMargin", m_HeightMargin, {0, 1000});
    archive.Field("m_JointPrefab", m_JointPrefab);
    archive.Field("m_ABTestVictoryLinePrefab", m_ABTestVictoryLinePrefab);
    archive.Field("m_OneLaneABTestVictoryLinePrefab", m_OneLaneABTestVictoryLinePrefab);
    archive.Field("m_StartLaneActivator", m_StartLaneActivator);
    archive.Field("m_ForcedStartChunk", m_ForcedStartChunk);
}

REGISTER_COMPONENT(WorldGenerator)
