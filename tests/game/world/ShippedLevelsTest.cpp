/*
 * Composes real courses from the shipped assets and checks that the level data, the start area and
 * the floor decor fit together. The fixture points the resources at the source tree, keeps
 * publisher data in a temporary folder, sets up the managers and then instantiates the generator
 * prefab. The tests that compose follow one cycle: generate, inspect, clear.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/flow/GameModeManager.h"
#include "game/flow/StartManager.h"
#include "game/world/ComposerNeeds.h"
#include "game/world/Floors.h"
#include "game/world/LaneActivator.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {
/// The shipped level data and generator tuning, composed for real.
class ShippedLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
        LocalPublisherSettings settings;
        settings.dataFolder = m_Data.path();
        PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
        m_Engine = std::make_unique<Engine>();
        m_Engine->RegisterScene(0, "Test", [] {});
        m_Engine->LoadSceneNow(0);
        GameObject::Create("GameModeManager")->AddComponent<GameModeManager>()->Init();
        GameObject::Create("StartManager")->AddComponent<StartManager>()->Setup();
        const auto* prefab = Resources::Load<WorldGenerator>("World/WorldGenerator");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null generator.
        ASSERT_NE(prefab, nullptr);
        m_Generator = Instantiate(prefab);
    }
    void TearDown() override { m_Engine.reset(); }

    TempFolder m_Data;
    std::unique_ptr<Engine> m_Engine;
    WorldGenerator* m_Generator = nullptr;
};

TEST_F(ShippedLevelsTest, LevelDataMeetsTheComposersNeedsForEveryCohort) {
    // Each returned string describes one shortfall and becomes a failure of its own; an empty
    // result passes.
    for (const std::string& shortfall : CheckComposerNeeds(*m_Generator, 1, 200)) ADD_FAILURE() << shortfall;
}

TEST_F(ShippedLevelsTest, LevelsOneToFiftyComposeWithoutWarnings) {
    LogCapture log;
    for (int level = 1; level <= 50; ++level) {
        PlayerPrefs::SetInt("Level", level);
        // Three computer lanes and one more make the 4 lanes expected below.
        m_Generator->Generate(3);
        const WorldGenerationReport& report = m_Generator->LastGeneration();
        EXPECT_EQ(int(report.laid.size()), report.count) << "level " << level;
        EXPECT_EQ(m_Generator->Lanes().size(), 4u) << "level " << level;
        m_Generator->Clear();
    }
    // The capture spans the whole loop, so a single entry above Info at any of the 50 levels fails
    // the test.
    for (const LogEntry& entry : log.entries()) EXPECT_EQ(entry.level, LogLevel::Info) << entry.message;
}

TEST_F(ShippedLevelsTest, TheStartAreaShowsOnePieceBehindEveryLaneOfTheRace) {
    const LaneActivator* start = m_Generator->m_StartLaneActivator;
    ASSERT_NE(start, nullptr);
    // Going from 3 to 0 also shows that start pieces switched on for the first race are switched
    // off for the second.
    for (int computerLanes : {3, 0}) {
        SCOPED_TRACE(computerLanes);
        m_Generator->Generate(computerLanes);
        std::vector<float> laneXs, pieceXs;
        for (const Ref<GameObject>& lane : m_Generator->Lanes()) laneXs.push_back(lane->transform()->position().x);
        for (int i = 0; i < start->transform()->childCount(); ++i)
            if (const Transform* piece = start->transform()->GetChild(i); piece->gameObject()->activeInHierarchy())
                pieceXs.push_back(piece->position().x);
        // Comparing whole vectors checks number, order and exact x positions together.
        EXPECT_EQ(pieceXs, laneXs);
        m_Generator->Clear();
    }
}

TEST_F(ShippedLevelsTest, TheFloorDecorLiesBelowEveryCourseAndItsFinishZone) {
    const float floorY = Floors::Instance()->transform()->position().y;
    for (int level = 1; level <= 60; ++level) {
        PlayerPrefs::SetInt("Level", level);
        // Seeding with the level makes the course repeatable, so the level in a failure message is
        // enough to compose it again.
        Random::InitState(level);
        m_Generator->Generate(0);
        // Starts at 0, so a course that never dips below that height counts as 0.
        float lowest = 0;
        for (const Collider* collider : m_Generator->GetComponentsInChildren<Collider>())
            lowest = std::min(lowest, collider->bounds().min().y);
        // The first lane is searched separately, so its colliders count even if it is not among
        // the generator's children.
        for (const Collider* collider : m_Generator->Lanes().front()->GetComponentsInChildren<Collider>())
            lowest = std::min(lowest, collider->bounds().min().y);
        EXPECT_GT(lowest, floorY) << "level " << level;
        m_Generator->Clear();
    }
}
}  // namespace
