/*
 * Checks whether the chunk and rhythm data can supply the courses of a range of levels, for each
 * listed cohort, and returns the shortfalls as text. CheckComposerNeeds has PoolsFor gather a
 * cohort's data once, then runs CheckLevel on it for every level. The level under check is also
 * written to PlayerPrefs, so the saved level changes during the run and is put back at the end.
 */
#include "game/world/ComposerNeeds.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/flow/Constants.h"
#include "game/flow/SaveManager.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Resources.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// What one cohort has to build from, plus its departures from the tuning. A negative skyStartLevel
// means no sky section at any level.
struct Pools {
    std::vector<WorldChunkData*> chunks;
    std::vector<GenerationRythmData*> patterns;
    bool ignoreWindows = false;
    bool noClimbing = false;
    bool longer = false;
    int skyStartLevel = -1;
};

// Loads the shared data first and appends the cohort's own to it, so an experiment adds to the
// pools and never replaces them. A cohort that matches no branch keeps the shared data and the
// tuning's sky start.
Pools PoolsFor(const std::string& cohort, const WorldGenerator& tuning) {
    using Data = Constants::Data;
    using AbTest = Constants::AbTest;
    Pools pools;
    pools.chunks = Resources::LoadAll<WorldChunkData>(Data::c_WorldChunkPath);
    pools.patterns = Resources::LoadAll<GenerationRythmData>(Data::c_RythmDataPath);
    pools.skyStartLevel = tuning.m_SkyChunksStartLevel;
    if (cohort == AbTest::c_LD1 || cohort == AbTest::c_LDTracking || cohort == AbTest::c_LDUpfront) {
        for (WorldChunkData* chunk : Resources::LoadAll<WorldChunkData>(Data::c_ABTestWorldChunkPath))
            pools.chunks.push_back(chunk);
        pools.ignoreWindows = cohort == AbTest::c_LDUpfront;
    }
    if (cohort == AbTest::c_InteractiveObstacles1) {
        for (WorldChunkData* chunk : Resources::LoadAll<WorldChunkData>(Data::c_TrapsWorldChunkPath))
            pools.chunks.push_back(chunk);
        for (GenerationRythmData* pattern : Resources::LoadAll<GenerationRythmData>(Data::c_TrapsRythmDataPath))
            pools.patterns.push_back(pattern);
    }
    if (cohort == AbTest::c_SkyChunks) pools.skyStartLevel = 3;
    pools.noClimbing = cohort == AbTest::c_NoClimbingLD;
    pools.longer = cohort == AbTest::c_GlideLightLongerLevels;
    return pools;
}

// Appends one line per unmet need and carries on, so a single level can report several. Patterns
// come first because they decide which kinds of chunk are required at all.
void CheckLevel(const Pools& pools, const WorldGenerator& tuning, int level, const std::string& cohort,
                std::vector<std::string>& shortfalls) {
    const std::string who = cohort.empty() ? "no cohort" : "cohort " + cohort;
    auto report = [&](const std::string& need) {
        shortfalls.push_back(fmt::format("level {}, {}: {}", level, who, need));
    };

    std::vector<ERythmType> kinds;
    bool anyPattern = false;
    for (const GenerationRythmData* pattern : pools.patterns) {
        if (!pattern->IsUsable()) continue;
        bool gives = false;
        for (ERythmType kind : pattern->m_PatternRythm) {
            // A pattern made only of CLIMB gives nothing to a cohort without climbing, and CLIMB
            // chunks are then not asked for either.
            if (pools.noClimbing && kind == ERythmType::CLIMB) continue;
            gives = true;
            if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
        }
        anyPattern = anyPattern || gives;
    }
    if (!anyPattern) report("no usable rhythm pattern gives a section");

    std::vector<const WorldChunkData*> usable;
    // ignoreWindows lifts the IsUsable test for chunks only; patterns above must still pass it.
    for (const WorldChunkData* chunk : pools.chunks)
        if (pools.ignoreWindows || chunk->IsUsable()) usable.push_back(chunk);
    for (ERythmType kind : kinds) {
        const auto count = std::count_if(usable.begin(), usable.end(),
                                         [&](const WorldChunkData* chunk) { return chunk->m_RythmType == kind; });
        // The kind's value indexes the name table, so the enumerators and the names must keep the
        // same order, counted from zero.
        if (count < 2)
            report(fmt::format("{} usable {} chunk(s), 2 needed", count, EnumNames<ERythmType>::names[size_t(kind)]));
    }

    int length = tuning.BaseChunkCount(level);
    // Rounded up: a base of 11 chunks gives 15.4, hence 16.
    if (pools.longer) length = Mathf::CeilToInt(float(length) * 1.4f);
    const bool sky = pools.skyStartLevel >= 0 && level >= pools.skyStartLevel;
    if (sky) {
        const auto spawnable = std::count_if(usable.begin(), usable.end(),
                                             [](const WorldChunkData* chunk) { return chunk->IsSpawnableInSky(); });
        // Counted among the usable chunks only. If m_MaxSkyChunksCount is below 2, one spawnable
        // chunk is enough; from 2 upwards there must be two.
        if (tuning.m_MaxSkyChunksCount >= 2 && spawnable < 2)
            report(fmt::format("{} chunk(s) spawnable in the sky, 2 needed", spawnable));
        else if (spawnable < 1)
            report("no chunk spawnable in the sky");
        // Equality fails too: 8 chunks before the sky on a course of 8 is reported, 7 is not.
        if (tuning.m_MinChunksBeforeSky >= length)
            report(fmt::format("m_MinChunksBeforeSky {} is not below the course length {}", tuning.m_MinChunksBeforeSky,
                               length));
    }
}
}  // namespace

// The empty entry is the player in no cohort. A cohort given its own branch in PoolsFor is checked
// only if it is listed here as well.
std::vector<std::string> ComposerCohorts() {
    using AbTest = Constants::AbTest;
    return {"",
            std::string(AbTest::c_LD1),
            std::string(AbTest::c_LDTracking),
            std::string(AbTest::c_LDUpfront),
            std::string(AbTest::c_InteractiveObstacles1),
            std::string(AbTest::c_SkyChunks),
            std::string(AbTest::c_NoClimbingLD),
            std::string(AbTest::c_GlideLightLongerLevels)};
}

// Both ends of the range are included, and the results are grouped by cohort, then by level.
// Remembering whether the key existed matters because GetLevel returns a number in either case.
std::vector<std::string> CheckComposerNeeds(const WorldGenerator& tuning, int fromLevel, int toLevel) {
    const bool hadLevel = PlayerPrefs::HasKey(SaveManager::c_LevelSaveKey);
    const int savedLevel = SaveManager::GetLevel();
    std::vector<std::string> shortfalls;
    for (const std::string& cohort : ComposerCohorts()) {
        const Pools pools = PoolsFor(cohort, tuning);
        for (int level = fromLevel; level <= toLevel; ++level) {
            // Set before each check for code that reads the saved level: IsUsable and
            // IsSpawnableInSky are not passed one.
            PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, level);
            CheckLevel(pools, tuning, level, cohort, shortfalls);
        }
    }
    // Without this the player's save would stay at toLevel. A key that was absent is deleted
    // again, so a fresh save still looks fresh.
    if (hadLevel)
        PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, savedLevel);
    else
        PlayerPrefs::DeleteKey(SaveManager::c_LevelSaveKey);
    return shortfalls;
}
