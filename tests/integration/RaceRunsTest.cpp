/*
 * Runs bot races through RunRaces and checks the JSON lines printed for them. Race() installs a
 * publisher backend, seeds the random state, builds an engine with the bot and the scenes, and
 * turns the captured output into one JSON value per line. The tests then compare fields within a
 * line and between neighbouring lines. A summary follows the races, so three races give four
 * lines. Progress is kept in PlayerPrefs between races, which is why tests that loop over cohorts
 * reset it before each case.
 */
#include "app/RaceRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "app/Scenes.h"
#include "game/flow/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {
/// The shipped game, raced by the bot for a few races in one engine, as `sim --races` does.
class RaceRunsTest : public ::testing::Test {
protected:
    // Saves go to the fixture's own temporary folder, while the assets are those of the source
    // tree.
    void SetUp() override {
        DataFolder::SetCurrent(m_Data.path());
        Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    }

    /// The race lines of a seeded run in that cohort.
    std::vector<nlohmann::json> Race(int races, std::optional<std::string> cohort,
                                     std::optional<int> heldLevel = std::nullopt,
                                     RewardedVideoAvailability rewarded = RewardedVideoAvailability::Available) {
        LocalPublisherSettings settings;
        settings.cohort = std::move(cohort);
        settings.rewardedVideo = rewarded;
        settings.dataFolder = m_Data.path();
        // Installed before the engine is built, so the cohort and the video's availability are
        // settled before any scene loads.
        PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
        // The same seed on each call, so cases differ by their settings and saved state and not by
        // the starting random state.
        Random::InitState(3);
        testing::internal::CaptureStdout();
        {
            // The engine lives in an inner scope, so it is destroyed before the capture is read
            // and anything it prints while shutting down is captured too.
            Engine engine;
            engine.System<Bot>();
            RegisterGameScenes(engine);
            // A fatal ASSERT needs a function returning void, so a failed run is only noted here
            // and the caller's check of the line count stops the test.
            EXPECT_EQ(RunRaces(engine, races, heldLevel), 0);
        }
        std::istringstream out(testing::internal::GetCapturedStdout());
        std::vector<nlohmann::json> lines;
        // Other console output is skipped. A line that opens with a brace but is not valid JSON
        // makes parse throw, which fails the test.
        for (std::string line; std::getline(out, line);)
            if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    TempFolder m_Data;
};

TEST_F(RaceRunsTest, WinsRaiseTheLevelAndAdvanceTheEliminationRound) {
    struct Case {
        std::optional<std::string> cohort;
        const char* mode;
    };
    for (const Case& c : {Case{std::nullopt, "simple"}, Case{"EliminationRace", "elimination"}}) {
        SCOPED_TRACE(c.mode);
        // Without this the elimination case would start from the level that the simple case had
        // won its way to.
        PlayerPrefs::Reset();
        const std::vector<nlohmann::json> lines = Race(3, c.cohort);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines.back()["summary"], true);
        EXPECT_EQ(lines.back()["races"], 3);
        // Compares each race with its successor: pairs (0, 1) and (1, 2). The summary at index 3
        // has no race fields and is never reached.
        for (size_t i = 0; i + 1 < 3; ++i) {
            const nlohmann::json& race = lines[i];
            const nlohmann::json& next = lines[i + 1];
            EXPECT_EQ(race["mode"], c.mode);
            ASSERT_NE(race["result"], "timeout");
            // The race camera kept the human racer in its safe area and showed it rivals.
            EXPECT_GE(race["framing"]["human_in_view"].get<double>(), 0.97);
            EXPECT_GT(race["framing"]["min_edge"].get<double>(), 0);
            EXPECT_GT(race["framing"]["opponents_in_view"].get<double>(), 0);
            const bool won = race["result"] == "victory";
            if (race["mode"] == "simple") {
                // From level 4, say, a victory expects 5 next and a defeat expects 4 again.
                EXPECT_EQ(next["level"].get<int>(), race["level"].get<int>() + (won ? 1 : 0));
            } else if (won) {
                // A won round goes on with one racer fewer: round 1 with 4 racers would be
                // followed by round 2 with 3. A lost round sets no expectation for the next line.
                EXPECT_EQ(next["round"].get<int>(), race["round"].get<int>() + 1);
                EXPECT_EQ(next["racers"].get<int>(), race["racers"].get<int>() - 1);
                EXPECT_EQ(next["level"], race["level"]);  // the level rises only with the last round
            }
        }
    }
}
TEST_F(RaceRunsTest, AHeldLevelIsRacedEveryTimeAndEachLineNamesTheStandings) {
    constexpr int c_Level = 6;
    // The save starts at the held level, so if a win did raise the level, the next line would read
    // 7 instead of 6.
    PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, c_Level);
    const std::vector<nlohmann::json> lines = Race(3, std::nullopt, c_Level);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        const nlohmann::json& race = lines[i];
        SCOPED_TRACE(race.dump());
        EXPECT_EQ(race["level"], c_Level);
        EXPECT_EQ(race["attempt"], 1);
        // A run without a cohort reports JSON null, not an empty string.
        EXPECT_TRUE(race["cohort"].is_null());
        const std::vector<std::string> standings = race["standings"];
        ASSERT_EQ(int(standings.size()), race["racers"].get<int>());
        // Ranks count from 1 and the vector from 0, so rank 1 reads standings[0]. The check is
        // fatal because rank 0 would turn into a huge index.
        ASSERT_GE(race["rank"].get<int>(), 1);
        EXPECT_EQ(standings[size_t(race["rank"].get<int>() - 1)], "You");
    }
}
TEST_F(RaceRunsTest, EveryModeEndsEachRaceWithARankRewardAndResultThatAgree) {
    struct Case {
        const char* name;
        std::optional<std::string> cohort;
        RewardedVideoAvailability rewarded;
        int races;
    };
    // The two solo rows differ only in whether a rewarded video can be watched, which is what
    // separates a retried race from one that ends at the first death.
    const Case cases[] = {
        {"simple", std::nullopt, RewardedVideoAvailability::Available, 3},
        {"solo, retry watched", "SoloMode", RewardedVideoAvailability::Available, 3},
        {"solo, no retry to watch", "SoloMode", RewardedVideoAvailability::Unavailable, 3},
        {"elimination", "EliminationRace", RewardedVideoAvailability::Available, 4},
        {"traps", "InteractiveObstacles1", RewardedVideoAvailability::Available, 3},
        {"pinball start", "PinballStart", RewardedVideoAvailability::Available, 2},
        {"twenty on one lane", "20AIOnOneLane", RewardedVideoAvailability::Available, 2},
    };
    // Coins beyond the zone's, by (mode, racers, rank): one rank pays one reward.
    std::map<std::tuple<std::string, int, int>, std::set<int>> rewards;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Reset();
        const std::vector<nlohmann::json> lines = Race(c.races, c.cohort, std::nullopt, c.rewarded);
        ASSERT_EQ(int(lines.size()), c.races + 1);
        bool retried = false;
        for (int i = 0; i < c.races; ++i) {
            const nlohmann::json& race = lines[size_t(i)];
            SCOPED_TRACE(race.dump());
            const std::string mode = race["mode"], result = race["result"];
            const int rank = race["rank"], racers = race["racers"];
            const std::vector<std::string> standings = race["standings"];
            ASSERT_NE(result, "timeout");
            ASSERT_EQ(int(standings.size()), racers);
            // Fatal, because the rank is used as an index on the next line.
            ASSERT_TRUE(rank >= 1 && rank <= racers);
            EXPECT_EQ(standings[size_t(rank - 1)], "You");
            if (mode == "simple") {
                EXPECT_EQ(result == "victory", rank == 1);
            }
            if (mode == "solo") {
                EXPECT_EQ(racers, 1);
            }
            // With no video to watch there is no second attempt.
            if (c.rewarded == RewardedVideoAvailability::Unavailable) {
                EXPECT_EQ(race["attempt"], 1);
            }
            // Gathered over all races of the case, since a single race may pass without a death to
            // retry.
            retried = retried || race["attempt"] == 2;
            if (mode == "elimination") {
                // The last in the standings goes out and everyone else wins the round: with 4
                // racers, ranks 1 to 3 are victories, unlike simple mode where only rank 1 is.
                EXPECT_EQ(race["eliminated"], standings.back());
                EXPECT_EQ(result == "victory", rank < racers);
            }
            // Zone coins are subtracted to leave the rank's own reward: 120 earned with 20 from
            // the zone records 100. Another race with the same key must add 100 again, which keeps
            // the set at one value. Solo races, races with deaths and races without zone coins are
            // left out.
            if (mode != "solo" && race["zone_coins"].get<int>() > 0 && race["deaths"] == 0)
                rewards[{mode, racers, rank}].insert(race["coins_earned"].get<int>() - race["zone_coins"].get<int>());
        }
        if (c.cohort == "SoloMode" && c.rewarded == RewardedVideoAvailability::Available) {
            EXPECT_TRUE(retried) << "a death past the first chunk is retried once the video is watched";
        }
    }
    for (const auto& [where, paid] : rewards)
        EXPECT_EQ(paid.size(), 1u) << std::get<0>(where) << " rank " << std::get<2>(where);
}
}  // namespace
