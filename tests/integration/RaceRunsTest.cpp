#include "app/RaceRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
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
    void SetUp() override {
        DataFolder::SetCurrent(m_Data.path());
        PlayerPrefs::Reset();
        Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    }
    void TearDown() override {
        Resources::UnloadAll();
        PublisherSdk::SetBackend(nullptr);
        PlayerPrefs::Reset();
        DataFolder::SetCurrent({});
    }

    /// The race lines of a seeded run in that cohort.
    std::vector<nlohmann::json> Race(int races, std::optional<std::string> cohort,
                                     std::optional<int> heldLevel = std::nullopt) {
        LocalPublisherSettings settings;
        settings.cohort = std::move(cohort);
        settings.dataFolder = m_Data.path();
        PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
        Random::InitState(3);
        testing::internal::CaptureStdout();
        {
            Engine engine;
            engine.System<Bot>();
            RegisterGameScenes(engine);
            EXPECT_EQ(RunRaces(engine, races, heldLevel), 0);
        }
        std::istringstream out(testing::internal::GetCapturedStdout());
        std::vector<nlohmann::json> lines;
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
        PlayerPrefs::Reset();
        const std::vector<nlohmann::json> lines = Race(3, c.cohort);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines.back()["summary"], true);
        EXPECT_EQ(lines.back()["races"], 3);
        for (size_t i = 0; i + 1 < 3; ++i) {
            const nlohmann::json& race = lines[i];
            const nlohmann::json& next = lines[i + 1];
            EXPECT_EQ(race["mode"], c.mode);
            ASSERT_NE(race["result"], "timeout");
            const bool won = race["result"] == "victory";
            if (race["mode"] == "simple") {
                EXPECT_EQ(next["level"].get<int>(), race["level"].get<int>() + (won ? 1 : 0));
            } else if (won) {
                EXPECT_EQ(next["round"].get<int>(), race["round"].get<int>() + 1);
                EXPECT_EQ(next["racers"].get<int>(), race["racers"].get<int>() - 1);
                EXPECT_EQ(next["level"], race["level"]);  // the level rises only with the last round
            }
        }
    }
}
TEST_F(RaceRunsTest, AHeldLevelIsRacedEveryTimeAndEachLineNamesTheStandings) {
    constexpr int c_Level = 6;
    PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, c_Level);
    const std::vector<nlohmann::json> lines = Race(3, std::nullopt, c_Level);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        const nlohmann::json& race = lines[i];
        SCOPED_TRACE(race.dump());
        EXPECT_EQ(race["level"], c_Level);
        EXPECT_EQ(race["attempt"], 1);
        EXPECT_TRUE(race["cohort"].is_null());
        const std::vector<std::string> standings = race["standings"];
        ASSERT_EQ(int(standings.size()), race["racers"].get<int>());
        ASSERT_GE(race["rank"].get<int>(), 1);
        EXPECT_EQ(standings[size_t(race["rank"].get<int>() - 1)], "You");
    }
}
}  // namespace
