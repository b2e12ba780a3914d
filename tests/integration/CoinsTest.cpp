#include <gtest/gtest.h>

#include <filesystem>

#include "app/Bot.h"
#include "app/Scenes.h"
#include "framework/persistence/BinaryPrefs.h"
#include "game/flow/FSMManager.h"
#include "game/meta/CurrencyManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsAutosave.h"
#include "support/TempFolder.h"

namespace {
constexpr int c_MaxRaceFrames = 100 * 60;

/// The shipped game over one data folder, started as a player would start it again and again.
class CoinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::SetCurrent(m_Data.path());
        Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    }
    void TearDown() override { QuilloPackages::Tech::BinaryPrefs::Reset(); }

    /// One session: the preferences and files are read as at a start; with the bot the race is played to its end
    /// and through its end screen.
    /// Returns the wallet's balance when the session ends.
    int Session(bool race) {
        PlayerPrefs::Load(m_Data.path() / "prefs.json");
        QuilloPackages::Tech::BinaryPrefs::Reset();
        int balance = -1;
        {
            Random::InitState(3);
            Engine engine;
            engine.System<PrefsAutosave>();
            if (race) engine.System<Bot>();
            RegisterGameScenes(engine);
            engine.LoadSceneNow(c_LauncherScene);
            engine.RunFrames(5);
            // The end screen reveals the race's coins into the wallet; its Continue brings the next main menu.
            bool ended = false;
            for (int frame = 0; race && frame < c_MaxRaceFrames && !(ended && Menu()); ++frame) {
                engine.RunFrames(1);
                ended = ended || Over();
            }
            engine.RunFrames(1);
            // Coins the end screen revealed may still be parked until the wallet's next refresh.
            if (const CurrencyManager* wallet = CurrencyManager::Instance())
                balance = wallet->CurrencyAmount() + wallet->PlayerPrefsCurrencyAmount();
        }
        PlayerPrefs::SaveIfDirty();
        return balance;
    }
    static bool Menu() {
        const FSMManager* fsm = FSMManager::Instance();
        return fsm && fsm->CurrentPhase() == GamePhase::MAIN_MENU;
    }
    static bool Over() {
        const FSMManager* fsm = FSMManager::Instance();
        return fsm && (fsm->CurrentPhase() == GamePhase::SUCCESS || fsm->CurrentPhase() == GamePhase::FAILURE);
    }
    TempFolder m_Data;
};

TEST_F(CoinsTest, CoinsARacePaysSurviveARestart) {
    LogCapture log;
    EXPECT_EQ(Session(false), 0);
    const int earned = Session(true);
    EXPECT_GT(earned, 0);
    EXPECT_EQ(Session(false), earned);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
}  // namespace
