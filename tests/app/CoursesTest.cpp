#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Courses.h"
#include "game/flow/SaveManager.h"
#include "game/presentation/ZoningRevealFX.h"
#include "game/world/BackgroundAdditions.h"
#include "game/world/Floors.h"
#include "game/world/WorldGenerator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
TEST(CoursesTest, LevelsReportListsOneShippedCourseAPerLevelAndKeepsTheSavedLevel) {
    PlayerPrefs::Reset();
    PlayerPrefs::SetInt("Level", 7);
    Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    Engine engine;
    engine.RegisterScene(0, "Levels", [] {});
    engine.LoadSceneNow(0);

    std::ostringstream out;
    std::streambuf* console = std::cout.rdbuf(out.rdbuf());
    const int code = RunLevelsReport(1, 3, true);
    std::cout.rdbuf(console);

    EXPECT_EQ(code, 0);
    const nlohmann::json courses = nlohmann::json::parse(out.str());
    ASSERT_EQ(courses.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(courses[size_t(i)]["level"], i + 1);
        EXPECT_FALSE(courses[size_t(i)]["chunks"].empty());
    }
    EXPECT_EQ(SaveManager::GetLevel(), 7);
    Resources::UnloadAll();
    PlayerPrefs::Reset();
}

TEST(CoursesTest, TheCourseViewShowsTheThemesSceneryWithoutTheUnlockBurst) {
    PlayerPrefs::Reset();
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
    Resources::UnloadAll();
    PlayerPrefs::Reset();
}
}  // namespace
