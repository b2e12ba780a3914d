/*
 * Checks the records that decide which course pieces a level may use: their level windows, sky
 * flags, removal chance and loading from JSON. The fixture's tests build records in memory or
 * write them to a temporary folder, while the last test reads the shipped assets. The current
 * level and the resource root are set through static calls, not held by the fixture, so a test
 * sets the one it depends on before reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/world/GenerationRythmData.h"
#include "game/world/SpawnChances.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldChunkData.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {
class LevelDataTest : public ::testing::Test {
protected:
    static void AtLevel(int level) { PlayerPrefs::SetInt("Level", level); }
};

TEST_F(LevelDataTest, ChunkWindowIsInclusiveAndPatternWindowIsTwoLowerBounds) {
    struct Case {
        Vector2Int window;
        int level;
        bool chunkUsable, patternUsable;
    };
    // A bound of -1 leaves that end open. A chunk accepts x <= level <= y, so {3, 3} admits level
    // 3 alone. A pattern needs level > x and level >= y: {3, 3} refuses 3 but admits 4, and {1,
    // 10} refuses 9 but admits 10.
    const Case cases[] = {
        {{3, 3}, 2, false, false}, {{3, 3}, 3, true, false},  {{3, 3}, 4, false, true},   {{-1, 5}, 1, true, false},
        {{-1, 5}, 5, true, true},  {{-1, 5}, 6, false, true}, {{4, -1}, 3, false, false}, {{4, -1}, 4, true, false},
        {{4, -1}, 5, true, true},  {{-1, -1}, 1, true, true}, {{1, 10}, 9, true, false},  {{1, 10}, 10, true, true},
        {{-1, 7}, 6, true, false}, {{-1, 7}, 7, true, true},
    };
    WorldChunkData chunk;
    GenerationRythmData pattern;
    for (const Case& c : cases) {
        chunk.m_MinMaxLevel = pattern.m_MinMaxLevel = c.window;
        AtLevel(c.level);  // read afresh on every call
        EXPECT_EQ(chunk.IsUsable(), c.chunkUsable) << c.window.x << "," << c.window.y << " at " << c.level;
        EXPECT_EQ(pattern.IsUsable(), c.patternUsable) << c.window.x << "," << c.window.y << " at " << c.level;
    }
}

TEST_F(LevelDataTest, SkyFlagsAreTestedBitByBit) {
    WorldChunkData chunk;
    // Bit 0 allows spawning in the sky and bit 1 receiving sky chunks; 3 sets both, which a
    // comparison with single values would miss.
    for (auto [flags, spawnable, receivable] : {std::tuple{0, false, false}, std::tuple{1, true, false},
                                                std::tuple{2, false, true}, std::tuple{3, true, true}}) {
        chunk.m_SkyCompatibility = ESkyCompatibility(flags);
        EXPECT_EQ(chunk.IsSpawnableInSky(), spawnable) << flags;
        EXPECT_EQ(chunk.CanReceiveSkyChunksAtEnd(), receivable) << flags;
    }
}

TEST_F(LevelDataTest, SpawnChancesRemovesByChanceOfRemoval) {
    Engine engine;
    engine.RegisterScene(0, "Test", [] {});
    engine.LoadSceneNow(0);
    // Only the two ends are tried, as they give a fixed count whatever the random draws.
    for (auto [chances, kept] : {std::pair{0.f, 100}, std::pair{1.f, 0}}) {
        int active = 0;
        for (int i = 0; i < 100; ++i) {
            GameObject* piece = GameObject::Create("piece");
            // Inactive while the component is added, so the chance is set before activation acts
            // on it. The result is read with no frame between, so removal must happen during
            // activation.
            piece->SetActive(false);
            piece->AddComponent<SpawnChances>()->m_Chances = chances;
            piece->SetActive(true);
            active += piece->activeSelf();
        }
        EXPECT_EQ(active, kept) << chances;
    }
}

TEST_F(LevelDataTest, RecordsLoadFromTheirResourcePaths) {
    const fs::path root = fs::temp_directory_path() / ("tl-leveldata-" + std::to_string(::getpid()));
    fs::create_directories(root / "WorldChunks");
    fs::create_directories(root / "Chunks");
    // The unnamed stream closes at the end of its statement, so the file is complete before
    // LoadAll reads it.
    std::ofstream(root / "Chunks/Slope.prefab.json") << R"({"components": [{"type": "WorldChunk",
        "m_StartPoint": "#Start", "m_EndPoint": "#End"}],
        "children": [{"name": "Start"}, {"name": "End", "position": [0, -2, 20]}]})";
    std::ofstream(root / "WorldChunks/Slope.asset.json") << R"({"type": "WorldChunkData", "m_Prefab": "Chunks/Slope",
        "m_MinMaxLevel": [2, 9], "m_RythmType": "CLIMB", "m_Assistance": true, "m_SkyCompatibility": 3})";
    Resources::SetRoot(root);
    const std::vector<WorldChunkData*> chunks = Resources::LoadAll<WorldChunkData>("WorldChunks/");
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0]->name(), "Slope");
    EXPECT_EQ(chunks[0]->m_RythmType, ERythmType::CLIMB);
    EXPECT_EQ(chunks[0]->m_MinMaxLevel, (Vector2Int{2, 9}));
    ASSERT_NE(chunks[0]->Prefab(), nullptr);
    EXPECT_EQ(chunks[0]->Prefab()->m_EndPoint->localPosition(), (Vector3{0, -2, 20}));
    fs::remove_all(root);
}
}  // namespace

// A season keeps showing the player something new: every band of five levels opens at least one chunk of the base
// pool.
TEST(ShippedLevelDataTest, EveryBandOfFiveLevelsOpensANewChunk) {
    Resources::SetRoot(fs::path(TUMBLELEG_SOURCE_DIR) / "assets");
    constexpr int c_Bands = 10, c_LevelsPerBand = 5;
    int opened[c_Bands] = {};
    for (const WorldChunkData* chunk : Resources::LoadAll<WorldChunkData>("WorldChunks/")) {
        // An open lower bound of -1 counts as level 1. Level 5 falls in band 0 and level 6 in band
        // 1, since (6 - 1) / 5 = 1; chunks opening past level 50 are skipped, which keeps the
        // index below 10.
        const int first = std::max(1, chunk->m_MinMaxLevel.x);
        if (first <= c_Bands * c_LevelsPerBand) ++opened[(first - 1) / c_LevelsPerBand];
    }
    for (int band = 0; band < c_Bands; ++band)
        EXPECT_GT(opened[band], 0) << "levels " << band * c_LevelsPerBand + 1 << " to " << (band + 1) * c_LevelsPerBand;
}
