/*
 * Lets the bot win one real race from a save just short of a theme unlock, then follows the result
 * from the zoning index to the granted skin and the label announcing it. The remaining skins are
 * drawn by calling Grant directly, without further races. The engine lives in an inner block so
 * that it is gone before the shared state is cleared.
 */
#include "game/meta/LegendaryUnlock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Bot.h"
#include "app/Scenes.h"
#include "framework/collectible/ICollectible.h"
#include "framework/persistence/BinaryPrefs.h"
#include "game/flow/FSMManager.h"
#include "game/presentation/ZoningManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Label.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {
constexpr int c_MaxRaceFrames = 100 * 60;

/// The shipped game one win short of its next colour theme; the bot wins the race.
TEST(LegendaryUnlockTest, EachThemeUnlockGrantsTheNextLegendarySkinNotOwnedAndTheMenuSaysSo) {
    TempFolder data;
    DataFolder::SetCurrent(data.path());
    PublisherSdk::SetBackend(nullptr);
    Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    PlayerPrefs::Reset();
    QuilloPackages::Tech::BinaryPrefs::Reset();
    // Must follow the resets, which would wipe it, and precede the scene load. With 9 wins stored,
    // the coming win moves the zoning index to 1.
    PlayerPrefs::SetInt(ZoningManager::c_WinAmountKey, 9);
    {
        Random::InitState(3);
        Engine engine;
        engine.System<Bot>();
        RegisterGameScenes(engine);
        engine.LoadSceneNow(c_LauncherScene);
        engine.RunFrames(5);
        bool ended = false;
        const auto phase = [] { return FSMManager::Instance()->CurrentPhase(); };
        // The menu phase ends the loop only once a win has been seen, so a menu shown before the
        // race does not stop it.
        for (int frame = 0; frame < c_MaxRaceFrames && !(ended && phase() == GamePhase::MAIN_MENU); ++frame) {
            engine.RunFrames(1);
            // Latched, because the success phase has passed by the time the menu returns.
            ended = ended || phase() == GamePhase::SUCCESS;
        }
        ASSERT_TRUE(ended) << "the bot won no race";
        EXPECT_EQ(ZoningManager::Instance()->CurrentZoningIndex(), 1) << "the win unlocked the next theme";
        LegendaryUnlock* unlock = FindObjectOfType<LegendaryUnlock>();
        ASSERT_NE(unlock, nullptr);
        ASSERT_FALSE(unlock->m_Announcements.empty());
        const Label* news = unlock->m_Announcements.front();
        EXPECT_TRUE(news->gameObject()->activeInHierarchy());
        EXPECT_EQ(news->text(), "New Legendary skin: King!");
        // The next unlocks bring the others in page order, and none once all are owned.
        const auto* alien = unlock->Grant();
        ASSERT_NE(alien, nullptr);
        EXPECT_EQ(alien->Name(), "Alien");
        const auto* lava = unlock->Grant();
        ASSERT_NE(lava, nullptr);
        EXPECT_EQ(lava->Name(), "Lava");
        // The race's win granted King and the two calls above Alien and Lava, so nothing is left
        // to grant.
        EXPECT_EQ(unlock->Grant(), nullptr);
    }
    Resources::UnloadAll();
    PlayerPrefs::Reset();
    QuilloPackages::Tech::BinaryPrefs::Reset();
    DataFolder::SetCurrent({});
}
}  // namespace
