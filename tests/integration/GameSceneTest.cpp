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
#include "game/flow/StartManager.h"
#include "game/ui/MainMenuView.h"
#include "game/ui/SuccessView.h"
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
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/LocalPublisherBackend.h"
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
    /// With the bot, the run ends early once the bot has crossed the finish line.
    static Run Play(int seed, int frames, bool bot = false) {
        LogCapture capture;
        Random::InitState(seed);
        Engine engine;
        if (bot) engine.System<Bot>();
        RegisterGameScenes(engine);
        engine.LoadSceneNow(c_LauncherScene);
        for (int frame = 0; frame < frames && !(bot && engine.System<Bot>().raceTime() >= 0); ++frame)
            engine.RunFrames(1);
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
TEST_F(GameSceneTest, PlayStartsTheRaceAndAfterItTheEndScreensContinueBringsTheNextMainMenu) {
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
    auto centre = [&](const GameObject* object) {
        std::array<Vector2, 4> corners;
        EXPECT_TRUE(engine.System<CanvasSystem>().GetScreenCorners(*object->GetComponent<RectTransform>(), corners));
        return (corners[0] + corners[2]) * 0.5f;
    };
    const Vector2 middle{270, 480};
    tap(middle);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::MAIN_MENU) << "only play starts the race";
    tap(centre(MainMenuView::Instance()->m_PlayBtn));
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME);
    tap(middle);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME) << "taps in the race steer the racer";
    FSMManager::Instance()->ChangePhase(GamePhase::SUCCESS);
    engine.RunFrames(3 * 60);
    tap(middle);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::SUCCESS) << "only Continue leaves the end screen";
    tap(centre(SuccessView::Instance()->m_ContinueButton));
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

TEST_F(GameSceneTest, APinballStartLaunchesTheRaceFromTheStartScreenAndTheRaceEnds) {
    LocalPublisherSettings settings;
    settings.cohort = "PinballStart";
    settings.dataFolder = m_Data.path();
    PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
    LogCapture capture;
    Random::InitState(2);
    Engine engine;
    engine.System<Bot>();
    RegisterGameScenes(engine);
    std::vector<GamePhase> phases;
    Subscription recorder =
        FSMManager::onGamePhaseChanged.Subscribe([&](GamePhase, GamePhase next) { phases.push_back(next); });
    engine.LoadSceneNow(c_LauncherScene);
    auto ended = [&] {
        return std::count(phases.begin(), phases.end(), GamePhase::SUCCESS) +
               std::count(phases.begin(), phases.end(), GamePhase::FAILURE);
    };
    for (int frame = 0; frame < 100 * 60 && ended() == 0; ++frame) engine.RunFrames(1);
    const std::vector<GamePhase> start{GamePhase::MAIN_MENU, GamePhase::START, GamePhase::GAME};
    ASSERT_GE(phases.size(), 4u);
    EXPECT_EQ(std::vector<GamePhase>(phases.begin(), phases.begin() + 3), start);
    EXPECT_EQ(ended(), 1);
    EXPECT_EQ(StartManager::Instance()->SpawnedPinballs().size(), PlayerManager::Instance()->Players().size());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    PublisherSdk::SetBackend(nullptr);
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
}  // namespace
