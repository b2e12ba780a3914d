#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/Bot.h"
#include "app/Scenes.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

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
        Random::Reset();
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
    /// A cohort, when given, comes from a local publisher as a player in it would have; none means no publisher.
    Run Play(int seed, int frames, bool bot = false, std::optional<std::string> cohort = std::nullopt) {
        LogCapture capture;
        PublisherSdk::SetBackend(nullptr);
        if (cohort) {
            LocalPublisherSettings settings;
            settings.cohort = std::move(cohort);
            settings.dataFolder = m_Data.path();
            PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
        }
        Random::InitRunState(seed);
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
    struct Case {
        const char* what;
        int frames;
        bool bot;
        std::optional<std::string> cohort;
    };
    // The solo cohort re-seeds the generator after composing each level: the run's seed must carry through.
    const Case cases[] = {{"the main menu", 180, false, std::nullopt},
                          {"a whole bot race", 100 * 60, true, std::nullopt},
                          {"a bot race of the solo cohort", 100 * 60, true, "SoloMode"}};
    PlayerPrefs::SetInt("Level", 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Run first = Play(11, c.frames, c.bot, c.cohort);
        const Run second = Play(11, c.frames, c.bot, c.cohort);
        EXPECT_FALSE(first.course.empty());
        EXPECT_EQ(first.course, second.course);
        EXPECT_EQ(first.stateHash, second.stateHash);
        EXPECT_EQ(first.raceTime, second.raceTime);
        EXPECT_EQ(first.phase, second.phase);
    }
    EXPECT_NE(Play(12, 180).course, Play(11, 180).course) << "another seed, another course";
}
TEST_F(GameSceneTest, ATapStartsTheRaceAndAfterItATapBringsTheNextMainMenu) {
    Random::InitState(5);
    Engine engine;
    RegisterGameScenes(engine);
    engine.LoadSceneNow(c_LauncherScene);
    engine.RunFrames(30);
    Input& input = engine.System<Input>();
    auto tap = [&] {
        input.FeedPointer(true, 270, 480);
        engine.RunFrames(1);
        input.FeedPointer(false, 270, 480);
        engine.RunFrames(1);
    };
    tap();
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME);
    tap();
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME) << "taps in the race steer the racer";
    FSMManager::Instance()->ChangePhase(GamePhase::SUCCESS);
    engine.RunFrames(1);
    tap();
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::MAIN_MENU);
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
