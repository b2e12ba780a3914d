#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "../publisher/TempFolder.h"
#include "app/Bot.h"
#include "app/Scenes.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/racers/PlayerController.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Watched.h"
#include "publisher/PublisherSdk.h"

namespace {
/// A whole seeded bot race, summed up in one line per racer, in the roster's ranking when the human racer
/// crosses the finish line. Speed work must never change what a race does: the summary of a known race is
/// kept below as it was before any of it, and a race with nobody looking must be the race a window shows.
constexpr int c_MaxRaceFrames = 100 * 60;

/// Each line: the racer's name, the fixed step it crossed the line on (−1: not yet) and where its body is, to
/// the millimetre. Watched, the race runs as under a window, with every picture-only step.
std::string RaceSummary(int seed, int level, bool watched) {
    PlayerPrefs::SetInt("Level", level);
    Random::InitState(seed);
    Engine engine;
    std::optional<Watched> window;
    if (watched) window.emplace(engine);
    engine.System<Bot>();
    RegisterGameScenes(engine);
    engine.LoadSceneNow(c_LauncherScene);
    std::map<const PlayerController*, long> crossedOn;
    for (int frame = 0; frame < c_MaxRaceFrames && engine.System<Bot>().raceTime() < 0; ++frame) {
        engine.RunFrames(1);
        if (PlayerManager* roster = PlayerManager::Instance())
            for (const Ref<PlayerController>& racer : roster->Players())
                if (racer && racer->HasCrossedFinishLine && !crossedOn.contains(racer))
                    crossedOn[racer] = std::lround(Time::fixedTime() / Time::fixedDeltaTime());
    }
    PlayerManager* roster = PlayerManager::Instance();
    if (!roster) return "no roster";
    std::ostringstream summary;
    summary.setf(std::ios::fixed);
    summary.precision(3);
    for (const Ref<PlayerController>& racer : roster->Players()) {
        if (!racer) continue;
        const auto crossed = crossedOn.find(racer);
        const Vector3 p = racer->m_Body ? racer->m_Body->position() : racer->transform()->position();
        summary << racer->Pseudo << " " << (crossed == crossedOn.end() ? -1 : crossed->second) << " " << p.x
                << " " << p.y << " " << p.z << "\n";
    }
    return summary.str();
}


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
TEST_F(GameSceneTest, ASeededRaceFinishesAsItAlwaysHas) {
    // Recorded from the game before its look-ups, transforms and headless shortcuts were made faster.
    // Re-record only for a deliberate change of what a race does (tuning, rules, courses).
    const char* const expected =
        "You 2270 -0.000 -34.885 415.683\n"
        "Bumble -1 -21.000 -35.085 407.721\n"
        "Ziggy -1 -14.000 -31.657 396.634\n"
        "Bolt -1 -7.000 -31.129 395.049\n";
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "headless");
        PlayerPrefs::Reset();
        EXPECT_EQ(RaceSummary(2, 5, watched), expected);
    }
}
}  // namespace
