#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "../publisher/TempFolder.h"
#include "app/Bot.h"
#include "app/Scenes.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/racers/PlayerController.h"
#include "game/ui/SuccessView.h"
#include "game/world/FinishZoneCurrency.h"
#include "game/world/VictoryLine.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/PublisherSdk.h"

namespace {
/// The shipped launcher and game scenes, run headless from a seed.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::SetCurrent(m_Data.path());
        PlayerPrefs::Reset();
        PublisherSdk::SetBackend(nullptr);
        Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    }
    void TearDown() override {
        Resources::UnloadAll();
        PlayerPrefs::Reset();
        DataFolder::SetCurrent({});
    }

    struct Run {
        std::string phase;
        std::string course;  // chunk names in laying order
        std::size_t stateHash = 0;
        int errors = 0;
        bool humanRacer = false;
        float raceTime = -1;
    };

    /// Starts the game from the launcher, runs it for that many frames and sums up where it got.
    /// With the bot, the run ends early once the bot has crossed the finish line, or, with untilRaceEnd, once
    /// the race has been decided.
    static Run Play(int seed, int frames, bool bot = false, bool untilRaceEnd = false) {
        LogCapture capture;
        Random::InitState(seed);
        Engine engine;
        if (bot) engine.System<Bot>();
        RegisterGameScenes(engine);
        engine.LoadSceneNow(c_LauncherScene);
        auto done = [&] {
            if (!bot) return false;
            if (!untilRaceEnd) return engine.System<Bot>().raceTime() >= 0;
            const FSMManager* fsm = FSMManager::Instance();
            const GamePhase phase = fsm ? fsm->CurrentPhase() : GamePhase::MAIN_MENU;
            return phase == GamePhase::SUCCESS || phase == GamePhase::FAILURE;
        };
        for (int frame = 0; frame < frames && !done(); ++frame) engine.RunFrames(1);
        Run run;
        if (FSMManager* fsm = FSMManager::Instance())
            run.phase = EnumNames<GamePhase>::names[size_t(fsm->CurrentPhase())];
        if (PlayerManager* roster = PlayerManager::Instance()) run.humanRacer = roster->HumanPlayer() != nullptr;
        if (WorldGenerator* world = WorldGenerator::Instance())
            for (const WorldChunk* chunk : world->SpawnedChunks()) run.course += chunk->gameObject()->name() + ";";
        engine.ForEachObject([&](GameObject& object) {
            const Vector3 p = object.transform()->position();
            std::uint32_t bits[3];
            std::memcpy(bits, &p, sizeof bits);
            for (std::uint32_t word : bits) run.stateHash = run.stateHash * 1000003u ^ std::hash<std::uint32_t>{}(word);
        });
        run.errors = capture.Count(LogLevel::Error);
        if (bot) run.raceTime = engine.System<Bot>().raceTime();
        return run;
    }

    /// The shipped game from a fixed seed, one frame into its first race; returns the human racer.
    static PlayerController* StartRace(Engine& engine) {
        Random::InitState(3);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(c_LauncherScene);
        engine.RunFrames(30);
        FSMManager::Instance()->ChangePhase(GamePhase::GAME);
        engine.RunFrames(1);
        return PlayerManager::Instance()->HumanPlayer();
    }

    TempFolder m_Data;
};

TEST_F(GameSceneTest, StartsIntoTheMainMenuWithACourseAndARacerAndNoErrors) {
    const Run run = Play(7, 120);
    EXPECT_EQ(run.phase, "MAIN_MENU");
    EXPECT_FALSE(run.course.empty());
    EXPECT_TRUE(run.humanRacer);
    EXPECT_EQ(run.errors, 0);
}

TEST_F(GameSceneTest, TheSameSeedGivesTheSameCourseAndTheSameStateBitForBit) {
    const Run first = Play(11, 180);
    const Run second = Play(11, 180);
    EXPECT_EQ(first.course, second.course);
    EXPECT_EQ(first.stateHash, second.stateHash);
    EXPECT_NE(Play(12, 180).course, first.course) << "another seed, another course";
}
TEST_F(GameSceneTest, ATapStartsTheRaceAndAfterItTheEndScreensContinueBringsTheNextMainMenu) {
    Random::InitState(5);
    Engine engine;
    RegisterGameScenes(engine);
    engine.LoadSceneNow(c_LauncherScene);
    engine.RunFrames(30);
    Input& input = engine.System<Input>();
    auto tap = [&](Vector2 point) {
        input.FeedPointer(true, point.x, point.y);
        engine.RunFrames(1);
        input.FeedPointer(false, point.x, point.y);
        engine.RunFrames(1);
    };
    const Vector2 middle{270, 480};
    tap(middle);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME);
    tap(middle);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME) << "taps in the race steer the racer";
    FSMManager::Instance()->ChangePhase(GamePhase::SUCCESS);
    engine.RunFrames(3 * 60);
    tap(middle);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::SUCCESS) << "only Continue leaves the end screen";
    std::array<Vector2, 4> corners;
    const auto* button = SuccessView::Instance()->m_ContinueButton->GetComponent<RectTransform>();
    ASSERT_TRUE(engine.System<CanvasSystem>().GetScreenCorners(*button, corners));
    tap((corners[0] + corners[2]) * 0.5f);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::MAIN_MENU);
}

TEST_F(GameSceneTest, TheBotPassesTheEndScreenThroughItsContinueIntoTheNextRace) {
    Random::InitState(3);
    Engine engine;
    engine.System<Bot>();
    RegisterGameScenes(engine);
    std::vector<GamePhase> phases;
    Subscription recorder =
        FSMManager::onGamePhaseChanged.Subscribe([&](GamePhase, GamePhase next) { phases.push_back(next); });
    engine.LoadSceneNow(c_LauncherScene);
    auto races = [&] { return std::count(phases.begin(), phases.end(), GamePhase::GAME); };
    for (int frame = 0; frame < 120 * 60 && races() < 2; ++frame) engine.RunFrames(1);
    ASSERT_EQ(races(), 2);
    const auto reset = std::find(phases.begin(), phases.end(), GamePhase::RESET);
    ASSERT_NE(reset, phases.begin());
    const GamePhase ended = *(reset - 1);
    EXPECT_TRUE(ended == GamePhase::SUCCESS || ended == GamePhase::FAILURE);
}

TEST_F(GameSceneTest, TheBotRacesTheShippedLevelsInTheirIntendedTimes) {
    struct Case {
        int level;
        float shortest, longest;  // game seconds from the start to the finish line
    };
    for (const Case& c : {Case{1, 30, 45}, Case{30, 60, 80}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        PlayerPrefs::SetInt("Level", c.level);
        const Run run = Play(1, 100 * 60, true);
        EXPECT_GE(run.raceTime, c.shortest);
        EXPECT_LE(run.raceTime, c.longest);
        EXPECT_EQ(run.errors, 0);
    }
}

// Races that once never ended: a roll still pending under a held pointer left the racer a ball against a step
// (the first three), a racer glided past the finish zone's end and fell forever, and one flew over the finish
// line's trigger and walked the zone without ever having finished.
TEST_F(GameSceneTest, TheBotFinishesRacesThatOnceNeverEnded) {
    struct Case {
        int level, seed;
    };
    for (const Case& c : {Case{22, 1511956877}, Case{15, 1610417083}, Case{5, 1}, Case{10, 3}, Case{12, 3}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " seed " << c.seed);
        PlayerPrefs::SetInt("Level", c.level);
        const Run run = Play(c.seed, 150 * 60, true, true);
        EXPECT_TRUE(run.phase == "SUCCESS" || run.phase == "FAILURE") << run.phase;
        EXPECT_GT(run.raceTime, 0);
    }
}

// Nothing under the course catches a racer: whoever leaves it has its race ended the way a fall ends it.
TEST_F(GameSceneTest, ARacerThatLeavesTheCourseHasItsRaceEnded) {
    enum class Where { BELOW_THE_COURSE, BELOW_THE_FINISH_ZONE, PAST_THE_ZONE_END, AT_THE_END_WALL };
    struct Case {
        const char* name;
        Where where;
        bool dies;  // else it ends on the zone's last coin zone
    };
    const Case cases[] = {
        {"falls below the course before the finish line", Where::BELOW_THE_COURSE, true},
        {"falls below the finish zone", Where::BELOW_THE_FINISH_ZONE, false},
        {"glides on past the zone's end", Where::PAST_THE_ZONE_END, false},
        {"stops at the end wall without a coin zone", Where::AT_THE_END_WALL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        PlayerController* human = StartRace(engine);
        const WorldGenerator* world = WorldGenerator::Instance();
        const FinishZonePlacer* zone = world->CurrentFinishZone();
        ASSERT_TRUE(human && zone);
        const float x = human->m_Body->position().x, lineZ = world->CurrentVictoryLine()->GetZ();
        const Vector3 end = zone->m_Ending->position();
        const Vector3 places[] = {{x, world->FallOutHeight() - 1, lineZ - 30},
                                  {x, world->FallOutHeight() - 1, lineZ + 10},
                                  {x, end.y + 10, end.z + 5},
                                  {x, end.y + 1, end.z - 0.6f}};
        human->HasCrossedFinishLine = c.where != Where::BELOW_THE_COURSE;
        human->m_Body->SetPosition(places[int(c.where)]);
        engine.RunFrames(3);

        EXPECT_EQ(human->IsDead, c.dies);
        EXPECT_TRUE(human->Finished);
        const auto* lastCoins = zone->SpawnedEffectors().back()->GetComponent<FinishZoneCurrency>();
        ASSERT_TRUE(lastCoins) << "every shipped layout ends on a coin zone";
        EXPECT_EQ(human->EndZoneCoins, c.dies ? -1 : lastCoins->m_CoinAmount);
        EXPECT_NE(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME);
    }
}

// A racer launched off the last chunk's lip can pass the line far above its banner; it has still finished.
TEST_F(GameSceneTest, ARacerPassingHighOverTheFinishLineCrossesIt) {
    Engine engine;
    PlayerController* human = StartRace(engine);
    const VictoryLine* line = WorldGenerator::Instance()->CurrentVictoryLine();
    ASSERT_TRUE(human && line);
    const Vector3 body = human->m_Body->position();
    human->m_Body->SetPosition({body.x, line->transform()->position().y + 30, line->GetZ() - 1});
    human->m_RB->SetVelocity({0, 0, 20});
    engine.RunFrames(10);
    EXPECT_TRUE(human->HasCrossedFinishLine);
}
}  // namespace
