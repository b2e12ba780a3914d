#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "app/Scenes.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/world/GenerationRythmData.h"
#include "game/world/Props.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldChunkData.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {

/// The shipped game scene racing one obstacle chunk between two calm ones on four lanes: the bot plays the
/// human racer, the computer racers walk straight on.
class ObstacleChunksTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::SetCurrent(m_Data.path());
        LocalPublisherSettings settings;
        settings.dataFolder = m_Data.path();
        PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
        Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    }

    /// The "Killed" events reported since the last call.
    std::vector<nlohmann::json> TakeKilledEvents() {
        // The file is read from its start on each call, and index counts its "Killed" records
        // alone. With two seen before and five now in the file, records 0 and 1 are skipped, 2 to
        // 4 are returned and m_KilledSeen becomes 5.
        std::vector<nlohmann::json> killed;
        std::ifstream in(m_Data.path() / LocalPublisherBackend::c_AnalyticsFileName);
        size_t index = 0;
        for (std::string line; std::getline(in, line);) {
            nlohmann::json record = nlohmann::json::parse(line);
            if (record.value("name", "") == "Killed" && index++ >= m_KilledSeen) killed.push_back(record["props"]);
        }
        m_KilledSeen = index;
        return killed;
    }

    /// Starts the game with the bot playing; the generator, or null when the scene did not assemble.
    static WorldGenerator* StartGame(Engine& engine) {
        Random::InitState(5);
        engine.System<Bot>();
        RegisterGameScenes(engine);
        engine.LoadSceneNow(c_LauncherScene);
        engine.RunFrames(1);
        return FSMManager::Instance() ? WorldGenerator::Instance() : nullptr;
    }

    /// Makes the next course the sections of `rhythm`, each from the chunks of `pool` of its kind.
    static void LayNextCourse(WorldGenerator& world, const std::vector<WorldChunkData*>& pool,
                              GenerationRythmData& rhythm) {
        world.m_WorldChunkDataList = pool;
        world.m_RythmDataList = {&rhythm};
        world.m_MinMaxChunks = Vector2Int(int(rhythm.m_PatternRythm.size()));
        FSMManager::Instance()->ChangePhase(GamePhase::RESET);  // the next course is this one
    }

    /// Starts the game on one calm chunk and then `record` as a section of `kind`; returns the laid `record`.
    const WorldChunk* LayCourse(Engine& engine, const WorldChunkData& record, ERythmType kind) {
        WorldGenerator* world = StartGame(engine);
        if (!world) return nullptr;
        m_Chunk.m_Prefab = record.Prefab();
        m_Chunk.m_RythmType = kind;
        m_Pattern.m_PatternRythm = {ERythmType::PEACE, kind};
        LayNextCourse(*world, {Resources::Load<WorldChunkData>("WorldChunks/PeaceFlat"), &m_Chunk}, m_Pattern);
        return world->SpawnedChunks().at(1);
    }

    /// Runs the race until every racer is past z or dead, or the human racer's end has ended the race for all;
    /// false when that did not happen within 40 s.
    static bool RaceUntilPast(Engine& engine, float z) {
        FSMManager* fsm = FSMManager::Instance();
        const std::vector<Ref<PlayerController>> field = PlayerManager::Instance()->Players();
        auto settled = [&] {
            if (fsm->CurrentPhase() != GamePhase::GAME && fsm->CurrentPhase() != GamePhase::MAIN_MENU) return true;
            for (const Ref<PlayerController>& racer : field)
                if (!racer->IsDead && racer->m_Body->position().z < z) return false;
            return true;
        };
        for (int frame = 0; frame < 40 * 60 && !settled(); ++frame) engine.RunFrames(1);
        return settled();
    }

    WorldChunkData m_Chunk;
    GenerationRythmData m_Pattern;
    size_t m_KilledSeen = 0;
    TempFolder m_Data;
};

TEST_F(ObstacleChunksTest, EveryObstacleChunkLetsTheFieldThroughOrKillsItWithANamedObstacle) {
    // The obstacle chunks of the trap and solo pools, and those the base pool carries.
    std::vector<WorldChunkData*> records = Resources::LoadAll<WorldChunkData>("WorldChunksTraps");
    for (WorldChunkData* record : Resources::LoadAll<WorldChunkData>("WorldChunksSolo")) records.push_back(record);
    for (const char* name : {"RollBoostRamp", "PeaceGlassGate", "ClimbEscalator", "PeaceBallPool"})
        records.push_back(Resources::Load<WorldChunkData>(std::string("WorldChunks/") + name));
    for (WorldChunkData* record : records) {
        ASSERT_NE(record, nullptr);
        SCOPED_TRACE(record->name());
        LogCapture capture;
        Engine engine;
        const WorldChunk* laid = LayCourse(engine, *record, ERythmType::INTERACTIVE_OBSTACLE);
        ASSERT_NE(laid, nullptr);
        const std::vector<Ref<PlayerController>> field = PlayerManager::Instance()->Players();
        ASSERT_EQ(field.size(), 4u);
        EXPECT_TRUE(RaceUntilPast(engine, laid->m_EndPoint->position().z + 2)) << "a racer is stuck in the chunk";
        EXPECT_NE(FSMManager::Instance()->CurrentPhase(), GamePhase::MAIN_MENU) << "the race never started";

        std::vector<nlohmann::json> killed = TakeKilledEvents();
        int dead = 0;
        for (const Ref<PlayerController>& racer : field) dead += racer->IsDead;
        EXPECT_GE(int(killed.size()), dead);
        for (const nlohmann::json& kill : killed) {
            EXPECT_EQ(kill["ChunkName"], laid->gameObject()->name());
            EXPECT_NE(kill["ObstacleName"], "");
        }
        EXPECT_EQ(capture.Count(LogLevel::Error) + capture.Count(LogLevel::Warning), 0);
    }
}

// The calm chunks' crate piles stand where the racers pass: each one left standing is bumped over by its lane's racer.
TEST_F(ObstacleChunksTest, TheCalmChunksCratePilesAreToppledByTheRacersOfTheirLane) {
    for (const char* name : {"PeaceFlat", "PeaceLong", "PeaceGap", "PeaceIsland"}) {
        SCOPED_TRACE(name);
        const WorldChunkData* record = Resources::Load<WorldChunkData>(std::string("WorldChunks/") + name);
        ASSERT_NE(record, nullptr);
        Engine engine;
        const WorldChunk* laid = LayCourse(engine, *record, ERythmType::PEACE);
        ASSERT_NE(laid, nullptr);
        std::vector<PropsGroup*> piles;
        for (PropsGroup* pile : FindObjectsOfType<PropsGroup>(false)) piles.push_back(pile);
        EXPECT_TRUE(RaceUntilPast(engine, laid->m_EndPoint->position().z + 2));
        int toppled = 0;
        for (PropsGroup* pile : piles) toppled += pile->IsAwake();
        EXPECT_GT(piles.size(), 0u);
        EXPECT_EQ(toppled, int(piles.size()));
    }
}

// A sky lift carries the racers up onto the sky run that its end receives, in sight of the race.
TEST_F(ObstacleChunksTest, TheHumanRacerClimbsTheSkyLiftOntoTheSkyRun) {
    PlayerPrefs::SetInt("Level", 3);  // the lift's first level
    Engine engine;
    WorldGenerator* world = StartGame(engine);
    ASSERT_NE(world, nullptr);
    std::vector<WorldChunkData*> pool;
    for (const char* name : {"PeaceFlat", "PeacePillars", "ClimbSkyLift", "RollGentle", "RollLong", "SkyBridge"})
        pool.push_back(Resources::Load<WorldChunkData>(std::string("WorldChunks/") + name));
    // Room after the lift for the longest run, which must end three sections before the finish.
    m_Pattern.m_PatternRythm = {ERythmType::PEACE, ERythmType::PEACE, ERythmType::CLIMB, ERythmType::ROLL,
                                ERythmType::ROLL,  ERythmType::ROLL,  ERythmType::ROLL,  ERythmType::ROLL};
    world->ForceSkyChunks = true;  // whatever the level
    LayNextCourse(*world, pool, m_Pattern);
    const WorldGenerationReport& course = world->LastGeneration();
    ASSERT_EQ(course.skyReceiver, 2) << "the lift receives the run";
    ASSERT_FALSE(course.sky.empty());

    const std::vector<WorldChunk*>& spawned = world->SpawnedChunks();
    const PlayerController* human = PlayerManager::Instance()->HumanPlayer();
    bool aloft = false;
    for (int frame = 0; frame < 40 * 60 && !aloft && !human->Finished && !human->IsDead; ++frame) {
        engine.RunFrames(1);
        const Vector3 body = human->m_Body->position();
        for (size_t i = course.laid.size(); i < spawned.size(); ++i) {
            const Vector3 start = spawned[i]->m_StartPoint->position(), end = spawned[i]->m_EndPoint->position();
            aloft |= body.z > start.z && body.z < end.z && body.y > std::min(start.y, end.y) - 1;
        }
    }
    EXPECT_TRUE(aloft);
}

}  // namespace
