/*
 * Buys a skin in one engine and checks that a second engine, started on the same preferences and
 * data folder, dresses the human racer in it again. Both starts use the same seed, scenes and
 * number of frames. Nothing resets the preferences between the two, so the purchase has to reach
 * the second engine through state that outlives the first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"
#include "app/MetaMenu.h"
#include "app/Scenes.h"
#include "framework/collectible/Category.h"
#include "framework/shop/ShopView.h"
#include "game/flow/PlayerManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/racers/PlayerController.h"
#include "game/racers/SkinInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "publisher/PublisherSdk.h"

namespace {
/// The shipped game, started twice on one data folder.
class MetaGameTest : public ::testing::Test {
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
    /// The collectible id of the skin the human racer wears now.
    static int WornSkin() {
        // A missing roster, human racer or skin component ends as -1, so a failed look-up shows up
        // as a wrong id and not as a crash.
        const PlayerManager* roster = PlayerManager::Instance();
        const PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
        const SkinInfo* skin = human ? human->GetComponent<SkinInfo>() : nullptr;
        return skin ? skin->m_CollectibleId : -1;
    }
    static void Start(Engine& engine) {
        Random::InitState(9);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(c_LauncherScene);
        engine.RunFrames(30);
    }

    TempFolder m_Data;
};

TEST_F(MetaGameTest, ASkinBoughtWithCoinsIsWornAgainAfterARestart) {
    LogCapture log;
    int bought = 0;
    {
        // The inner block destroys this engine before the next one is built.
        Engine engine;
        Start(engine);
        EXPECT_EQ(WornSkin(), 100) << "a new player wears the default skin";
        CurrencyManager::Instance()->AddCurrency(600, false);
        auto* shop = FindObjectOfType<MetaMenu>()->shopView();
        shop->Open();
        engine.RunFrames(30);
        shop->buttonPayment->onClick.Invoke();
        // The frame limit keeps a roulette that never stops from hanging the test.
        for (int frame = 0; frame < 600 && shop->RouletteRunning(); ++frame) engine.RunFrames(1);
        EXPECT_EQ(CurrencyManager::Instance()->PlayerPrefsCurrencyAmount(), 0);
        shop->Close();
        engine.RunFrames(30);
        bought = WornSkin();
        EXPECT_NE(bought, 100) << "the bought skin is equipped and worn on the menu";
        // Needed beside the check above: -1, for no skin found, also differs from 100 but fails
        // here.
        EXPECT_GT(bought, 100);
    }
    {
        Engine engine;
        Start(engine);
        EXPECT_EQ(WornSkin(), bought);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
}  // namespace
