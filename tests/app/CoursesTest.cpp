/*
 * Checks the courses the levels report describes and the scenery of the course view, using the
 * shipped assets. Report runs the command's own function inside a bare engine scene and parses the
 * JSON it prints to standard output, so a test can compare modes and starts field by field.
 */
#include "app/Courses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/flow/SaveManager.h"
#include "game/presentation/ZoningRevealFX.h"
#include "game/world/BackgroundAdditions.h"
#include "game/world/Floors.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/ParticleSystem.h"

namespace {
/// The levels report of levels 1 to 3 for that mode and start, parsed.
nlohmann::json Report(EGameMode mode, StartMode start) {
    Engine engine;
    engine.RegisterScene(0, "Levels", [] {});
    engine.LoadSceneNow(0);
    std::ostringstream out;
    // The console stream has to get its own buffer back before out is destroyed, or later writes
    // would go to a dead buffer. The check in between is an EXPECT, which does not return on
    // failure, so the restore is still reached.
    std::streambuf* console = std::cout.rdbuf(out.rdbuf());
    EXPECT_EQ(RunLevelsReport(1, 3, true, mode, start), 0);
    std::cout.rdbuf(console);
    return nlohmann::json::parse(out.str());
}

TEST(CoursesTest, LevelsReportListsTheCoursesOfTheModeAndStartAndKeepsTheSavedLevel) {
    // Level 7 lies outside the reported levels 1 to 3, so a report that left its own level behind
    // would show in the last check.
    PlayerPrefs::SetInt("Level", 7);
    Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    const nlohmann::json simple = Report(EGameMode::SIMPLE_RACE, StartMode::None);
    ASSERT_EQ(simple.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json& course = simple[size_t(i)];
        EXPECT_EQ(course["level"], i + 1);
        EXPECT_EQ(course["chunks"].size(), course["count"].get<size_t>());
        EXPECT_EQ(course["lanes"], 4);
        EXPECT_GT(course["finish_z"].get<float>(), 0);
        EXPECT_TRUE(course["warnings"].empty());
    }

    const nlohmann::json solo = Report(EGameMode::SOLO, StartMode::None);
    EXPECT_EQ(solo[0]["lanes"], 1);
    EXPECT_FALSE(solo[0]["forced"].empty());  // the killing chunks of the solo run

    const nlohmann::json pinball = Report(EGameMode::SIMPLE_RACE, StartMode::Pinball);
    // An equal count with a different first chunk means the pinball start takes a place in the
    // course instead of lengthening it.
    EXPECT_EQ(pinball[0]["count"], simple[0]["count"]);
    EXPECT_EQ(pinball[0]["chunks"][0], "StartPinballChunk");
    EXPECT_EQ(SaveManager::GetLevel(), 7);
}

TEST(CoursesTest, TheCourseViewShowsTheThemesSceneryWithoutTheUnlockBurst) {
    Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    {
        Engine engine;
        engine.RegisterScene(0, "View", [] {});
        engine.LoadSceneNow(0);

        ASSERT_NE(ComposeViewedCourse(), nullptr);
        engine.RunFrames(2);

        const ZoningRevealFX* reveal = FindObjectOfType<ZoningRevealFX>();
        ASSERT_NE(reveal, nullptr);
        EXPECT_FALSE(reveal->m_FX->isPlaying()) << "no theme was unlocked";
        EXPECT_GT(Floors::Instance()->transform()->childCount(), 0);
        EXPECT_GT(BackgroundAdditions::Instance()->transform()->childCount(), 0);
    }
}
}  // namespace
