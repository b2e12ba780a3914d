/*
 * Checks that integers at the ends of their range are held there instead of wrapping, first in the
 * saturating arithmetic and then in the whole game. The game test fills the saved preferences with
 * one extreme, lets the bot play from the launcher through a race and its end screen to the next
 * menu, and then looks at what was kept.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "app/Bot.h"
#include "app/Scenes.h"
#include "framework/persistence/BinaryPrefs.h"
#include "game/flow/FSMManager.h"
#include "game/flow/SaveManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/IncrementalCurrency.h"
#include "game/presentation/ZoningManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/DataFolder.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsAutosave.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {
constexpr int c_RaceFrames = 100 * 60;

TEST(SaturatingTest, IntegerExtremesHoldInsteadOfWrapping) {
    struct Case {
        int a, b, sum, difference;
    };
    // The row with 0 and INT_MIN is the subtle one: 0 − INT_MIN is 2147483648, one more than an
    // int can hold, so the difference stays at INT_MAX. The last row shows that ordinary values
    // are left alone.
    const Case cases[] = {
        {INT_MAX, 1, INT_MAX, INT_MAX - 1},  {INT_MIN, -1, INT_MIN, INT_MIN + 1}, {INT_MIN, 1, INT_MIN + 1, INT_MIN},
        {INT_MAX, -1, INT_MAX - 1, INT_MAX}, {0, INT_MIN, INT_MIN, INT_MAX},      {-5, 3, -2, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
        EXPECT_EQ(Mathf::SaturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(Mathf::SaturatingSubtract(c.a, c.b), c.difference);
    }
    // Converting a double outside int's range, or a NaN, is undefined in C++, so each needs an
    // answer of its own. The last value tells flooring from truncation, which would give −2.
    EXPECT_EQ(Mathf::SaturatingFloorToInt(1e300), INT_MAX);
    EXPECT_EQ(Mathf::SaturatingFloorToInt(-1e300), INT_MIN);
    EXPECT_EQ(Mathf::SaturatingFloorToInt(std::nan("")), 0);
    EXPECT_EQ(Mathf::SaturatingFloorToInt(-2.5), -3);
}

/// Every int the game keeps in its preferences, at one extreme; then a whole race with its end screen and the next
/// menu. Under the sanitizers any overflow on the way is a failure.
class ExtremeSavesTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        DataFolder::SetCurrent(m_Data.path());
        PublisherSdk::SetBackend(nullptr);
        Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    }
    // These settings are shared by the whole process, so they are cleared before the next extreme
    // runs and before m_Data removes its folder.
    void TearDown() override {
        Resources::UnloadAll();
        PlayerPrefs::Reset();
        QuilloPackages::Tech::BinaryPrefs::Reset();
        DataFolder::SetCurrent({});
    }
    TempFolder m_Data;
};

TEST_P(ExtremeSavesTest, ARaceFromSavedExtremesEndsAndKeepsItsCountsInRange) {
    const int extreme = GetParam();
    PlayerPrefs::Load(m_Data.path() / "prefs.json");
    // Written after Load, so that loading cannot replace the extremes.
    for (std::string_view key :
         {SaveManager::c_LevelSaveKey, SaveManager::c_GameStepSaveKey, ZoningManager::c_WinAmountKey,
          ZoningManager::c_NextUnlockAmountKey, ZoningManager::c_CurrentZoningKey, std::string_view("LegsStep"),
          std::string_view("ParachuteStep"), std::string_view(CurrencyManager::c_CurrencyKey),
          std::string_view(IncrementalFramework::IncrementalCurrency::c_PlayerPrefKey), std::string_view("databaseId")})
        PlayerPrefs::SetInt(key, extreme);
    Random::InitState(5);
    {
        Engine engine;
        engine.System<PrefsAutosave>();
        engine.System<Bot>();
        RegisterGameScenes(engine);
        engine.LoadSceneNow(c_LauncherScene);
        bool ended = false, menuAgain = false;
        for (int frame = 0; frame < c_RaceFrames && !menuAgain; ++frame) {
            engine.RunFrames(1);
            const FSMManager* fsm = FSMManager::Instance();
            const GamePhase phase = fsm ? fsm->CurrentPhase() : GamePhase::MAIN_MENU;
            // `ended` stays true once set. The main menu shown before the race, or a manager that
            // does not exist yet and reads as MAIN_MENU, therefore does not stop the loop.
            ended = ended || phase == GamePhase::SUCCESS || phase == GamePhase::FAILURE;
            menuAgain = ended && phase == GamePhase::MAIN_MENU;
        }
        EXPECT_TRUE(ended) << "the race never ended";
    }
    // A won race raises the level, and at INT_MAX it has to stay put whether the race was won or
    // lost. From INT_MIN it can still rise, so no exact value is expected there.
    if (extreme == INT_MAX) {
        EXPECT_EQ(PlayerPrefs::GetInt(SaveManager::c_LevelSaveKey), INT_MAX);
    }
}

INSTANTIATE_TEST_SUITE_P(IntLimits, ExtremeSavesTest, ::testing::Values(INT_MAX, INT_MIN));
}  // namespace
