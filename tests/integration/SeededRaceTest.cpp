#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>
#include <sstream>
#include <string>

#include "../publisher/TempFolder.h"
#include "app/Bot.h"
#include "app/Scenes.h"
#include "game/flow/PlayerManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Watched.h"
#include "publisher/PublisherSdk.h"

namespace {
/// A whole seeded bot race of the shipped game, summed up as each racer's finish step and body position.
/// Speed work must never change what a race does, so the summary of a known race is kept here as it was
/// before any of it, and a race with nobody looking must be the race a window shows.
class SeededRaceTest : public ::testing::Test {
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

    /// One line per racer, in the roster's ranking when the human racer crosses the finish line: its name,
    /// the fixed step it crossed the line on (−1: not yet) and where its body is, to the millimetre.
    /// Watched, the race runs as under a window, with every picture-only step.
    static std::string RaceSummary(int seed, int level, bool watched) {
        PlayerPrefs::SetInt("Level", level);
        Random::InitState(seed);
        Engine engine;
        std::optional<Watched> window;
        if (watched) window.emplace(engine);
        engine.System<Bot>();
        RegisterGameScenes(engine);
        engine.LoadSceneNow(c_LauncherScene);
        std::map<const PlayerController*, long> crossedOn;
        for (int frame = 0; frame < c_MaxFrames && engine.System<Bot>().raceTime() < 0; ++frame) {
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

    static constexpr int c_MaxFrames = 100 * 60;
    TempFolder m_Data;
};

TEST_F(SeededRaceTest, ASeededRaceFinishesAsItAlwaysHas) {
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
