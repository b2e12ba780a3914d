/*
 * Checks how wins turn into zoning unlocks and what the progress bar is told to show. A test seeds
 * PlayerPrefs where it needs saved progress, calls Start for a new engine and manager, then plays
 * a race result: IncrementZoningWins for a win, followed by CheckZoningUnlock, or
 * CheckZoningUnlock alone for a loss. The outcome is read from the win counter, the zoning index
 * and the display data.
 */
#include "game/presentation/ZoningManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/presentation/ThemeManager.h"
#include "game/world/WorldThemeData.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {
class ZoningManagerTest : public ::testing::Test {
protected:
    // Assets and saved data both point at temporary folders. No test here puts a theme into
    // m_Assets, so the progress rules are checked without the shipped themes.
    void SetUp() override {
        Resources::SetRoot(m_Assets.path());
        LocalPublisherSettings settings;
        settings.dataFolder = m_Data.path();
        PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
    }
    void TearDown() override { m_Engine.reset(); }
    // Saved values must be written before this call, because the manager picks them up as it
    // starts. The old engine is reset first because plain assignment would build the new one while
    // the old one still existed.
    ZoningManager* Start() {
        m_Engine.reset();
        m_Engine = std::make_unique<Engine>();
        m_Engine->RegisterScene(0, "Test", [] {});
        m_Engine->LoadSceneNow(0);
        return GameObject::Create("ZoningManager")->AddComponent<ZoningManager>();
    }
    TempFolder m_Assets, m_Data;
    std::unique_ptr<Engine> m_Engine;
};

TEST_F(ZoningManagerTest, ThresholdsGrowByFiveUpToThirtyAndSurplusWinsAreDropped) {
    ZoningManager* zoning = Start();
    std::vector<int> thresholds;
    for (int unlock = 0; unlock < 7; ++unlock) {
        // Read before the wins are played, since the unlock itself raises the amount. The amount
        // is 10 + 5 × unlocks, capped at 30: the fifth round reaches 30 and the sixth stays there
        // instead of asking for 35.
        thresholds.push_back(zoning->NextUnlockAmount());
        for (int win = 0; win < thresholds.back(); ++win) {
            zoning->IncrementZoningWins();
            zoning->CheckZoningUnlock();
        }
        // The win that reaches the threshold empties the counter, so the next round counts from 0.
        EXPECT_EQ(zoning->Wins(), 0);
        EXPECT_EQ(zoning->CurrentZoningIndex(), unlock + 1);
    }
    EXPECT_EQ(thresholds, (std::vector<int>{10, 15, 20, 25, 30, 30, 30}));
}

TEST_F(ZoningManagerTest, TenthWinAnimatesOneStepAndUnlocksWhileALossDoesNotMove) {
    PlayerPrefs::SetInt("zoningWins", 9);
    ZoningManager* zoning = Start();
    EXPECT_EQ(zoning->DisplayData().m_FromWins, 9);
    EXPECT_EQ(zoning->DisplayData().m_ToWins, 9);

    zoning->CheckZoningUnlock();  // a loss
    EXPECT_EQ(zoning->DisplayData().m_FromWins, zoning->DisplayData().m_ToWins);

    zoning->IncrementZoningWins();
    zoning->CheckZoningUnlock();
    // The index has already moved on, but the display still describes the bar that was just
    // filled, 9 to 10 out of 10, with 15 as the next goal.
    const ZoningDisplayData& display = zoning->DisplayData();
    EXPECT_EQ(display.m_FromWins, 9);
    EXPECT_EQ(display.m_ToWins, 10);
    EXPECT_EQ(display.m_CurrentRequired, 10);
    EXPECT_EQ(display.m_NextRequired, 15);
    EXPECT_EQ(zoning->CurrentZoningIndex(), 1);
    EXPECT_EQ(zoning->NextUnlockAmount(), 15);
}

TEST_F(ZoningManagerTest, AFillShownOnceIsNotReplayedUntilTheNextRace) {
    struct Case {
        int savedWins;
        int from, required;  // what the bar shows once settled
    };
    // Four saved wins plus one settle at 5 of 10. Nine plus one reach the threshold, so the bar
    // settles empty at 0 of 15.
    for (const Case& c : {Case{4, 5, 10}, Case{9, 0, 15}}) {  // a win; the win that unlocks
        SCOPED_TRACE(c.savedWins);
        // Clears what the previous case saved, so each case starts from its own win count.
        PlayerPrefs::Reset();
        PlayerPrefs::SetInt("zoningWins", c.savedWins);
        ZoningManager* zoning = Start();
        zoning->IncrementZoningWins();
        zoning->CheckZoningUnlock();
        // Makes sure there is a fill to settle; with equal ends the checks below would prove
        // nothing.
        ASSERT_NE(zoning->DisplayData().m_FromWins, zoning->DisplayData().m_ToWins);
        zoning->SettleDisplayData();
        const ZoningDisplayData& display = zoning->DisplayData();
        EXPECT_EQ(display.m_FromWins, c.from);
        EXPECT_EQ(display.m_ToWins, c.from);
        EXPECT_EQ(display.m_CurrentRequired, c.required);
        EXPECT_EQ(display.m_CurrentThumbnail, display.m_NextThumbnail);
    }
}

TEST_F(ZoningManagerTest, OldTextIndexIsMigratedOnceAndANonNumberIsOnlyCleared) {
    for (auto [saved, index] : {std::pair{"3", 3}, std::pair{"forest", 0}}) {
        PlayerPrefs::Reset();
        PlayerPrefs::SetString("currentZoningId", saved);
        ZoningManager* zoning = Start();
        EXPECT_EQ(zoning->CurrentZoningIndex(), index) << saved;
        // The old key has to go even when its text holds no index, otherwise it would still be
        // there at the next start.
        EXPECT_FALSE(PlayerPrefs::HasKey("currentZoningId")) << saved;
    }
}

TEST_F(ZoningManagerTest, FrozenThemeManagerAppliesNothingWhileProgressAdvances) {
    ZoningManager* zoning = Start();
    ThemeManager* themes = GameObject::Create("ThemeManager")->AddComponent<ThemeManager>();
    WorldThemeData theme;
    int announced = 0;
    Subscription subscription = themes->OnThemeDataLoaded.Subscribe([&](WorldThemeData*) { ++announced; });
    themes->m_FreezeMaterialLoading = true;
    themes->LoadData(&theme);
    zoning->IncrementZoningWins();
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(themes->CurrentData(), nullptr);
    EXPECT_EQ(zoning->Wins(), 1);
    themes->m_FreezeMaterialLoading = false;
    // The load is requested again after the thaw. One announcement, not two, shows that the
    // request made while frozen was not kept and replayed.
    themes->LoadData(&theme);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(themes->CurrentData(), &theme);
}
}  // namespace
