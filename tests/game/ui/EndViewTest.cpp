#include <gtest/gtest.h>

#include <algorithm>

#include "game/ui/Leaderboard.h"
#include "game/ui/ScreenScene.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Label.h"
#include "publisher/PublisherSdk.h"

namespace {
class EndViewTest : public ScreenScene {
protected:
    /// Runs the screen's reveal to its Continue: the bonus label as it showed (empty when it never did) and
    /// the earnings the count ended on.
    template <class T> std::pair<std::string, std::string> Reveal() {
        T& view = *T::Instance();
        std::string bonus;
        SecondsUntil([&] {
            if (Active(view.m_MultiplierAmount)) bonus = view.m_MultiplierAmount->text();
            return Active(view.m_ContinueButton);
        });
        return {bonus, view.m_EarningAmount->text()};
    }
};

TEST_F(EndViewTest, TheRevealShowsBadgeLeaderboardEarningsAndThenContinueInTimedSteps) {
    struct Case {
        int endZoneCoins;
        float fadeIn;  // seconds from the end of the race; every later step follows at the same pace
    };
    // A coin zone's celebration plays first: the screen waits 1.3 s before it fades in.
    for (const Case& c : {Case{-1, 0}, Case{0, 1.3f}}) {
        SCOPED_TRACE(c.endZoneCoins);
        StartWithScreens();
        EndRace(1, 1, c.endZoneCoins);
        SuccessView& view = *SuccessView::Instance();
        const float fadeIn = SecondsUntil([&] { return view.Visible(); });
        const float board = SecondsUntil([&] { return Active(view.m_LeaderboardContainer); });
        const float earnings = SecondsUntil([&] { return Active(view.m_EarningsObject); });
        EXPECT_TRUE(Active(view.m_Leaderboard));
        const float proceed = SecondsUntil([&] { return Active(view.m_ContinueButton); });
        EXPECT_NEAR(fadeIn, c.fadeIn, 0.05f);
        EXPECT_NEAR(board, 0.45f, 0.05f);
        EXPECT_NEAR(earnings, 0.45f, 0.05f);
        // The bonus-free path: one frame of the base's pre-score step, then a pause.
        EXPECT_NEAR(proceed, 0.45f + 1.f / 60, 0.05f);
        EXPECT_FALSE(Active(view.m_MultiplierAmount)) << "no bonus without a multiplier or zone coins";
    }
}

TEST_F(EndViewTest, TheBonusCountsUpTheFigureTheWalletWasCreditedWith) {
    struct Case {
        int rank, multiplier, endZoneCoins;
        const char* bonus;  // the bonus label while it counts, empty for none
        int earnings;       // the figure the count ends on
    };
    // A coin zone credits base + coins even when a multiplier gate was passed on the way.
    const Case cases[] = {{1, 3, -1, "x3", 300},
                          {1, 3, 50, "+<sprite=\"Coin\" index=0>50", 150},
                          {2, 1, 20, "+<sprite=\"Coin\" index=0>20", 80},
                          {1, 1, 0, "", 100},
                          {2, 1, -1, "", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        StartWithScreens();
        EndRace(c.rank, c.multiplier, c.endZoneCoins);
        const auto [bonus, earnings] = c.rank == 1 ? Reveal<SuccessView>() : Reveal<FailureView>();
        EXPECT_EQ(bonus, c.bonus);
        EXPECT_EQ(earnings, "<sprite=\"Coin\" index=0>" + std::to_string(c.earnings));
    }
}

TEST_F(EndViewTest, TheLeaderboardListsEveryRacerWithTheRewardOfItsPosition) {
    StartWithScreens();
    EndRace(2);
    FailureView& view = *FailureView::Instance();
    SecondsUntil([&] { return Active(view.m_ContinueButton); });
    const auto& rows = view.SlotData();
    ASSERT_EQ(rows.size(), 4u);
    const int rewards[] = {100, 60, 40, 25};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].position, int(i) + 1);
        EXPECT_EQ(rows[i].coinAmount, rewards[i]);
        EXPECT_FALSE(rows[i].isEliminated);
    }
    EXPECT_EQ(view.BaseCoin(), 60);
    // One authored row widget, cloned for the rest; all four show.
    const auto& slots = view.m_Leaderboard->Slots();
    ASSERT_EQ(slots.size(), 4u);
    for (const auto& slot : slots) EXPECT_TRUE(slot->gameObject()->activeSelf());
}

TEST_F(EndViewTest, ASoloRunShowsEarningsButNoLeaderboard) {
    StartWithScreens("SoloMode");
    EndRace(1);
    SuccessView& view = *SuccessView::Instance();
    SecondsUntil([&] { return Active(view.m_ContinueButton); });
    EXPECT_TRUE(Active(view.m_EarningsObject));
    EXPECT_FALSE(Active(view.m_Leaderboard));
}

TEST_F(EndViewTest, InterstitialsComeWhenTheScreenOpensOrWhenContinueIsPressedByCohort) {
    struct Case {
        std::optional<std::string> cohort;
        bool onOpen;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{"AdOnFinish", true}, Case{"AdOnFinishWithCooldown", true}}) {
        SCOPED_TRACE(c.cohort.value_or("none"));
        StartWithScreens(c.cohort);
        PublisherSdk::SetInterstitialAdsDisplayConditions(-1, -1, -1, -1);
        m_Log.clear();
        EndRace(1);
        SuccessView& view = *SuccessView::Instance();
        SecondsUntil([&] { return Active(view.m_ContinueButton); });
        const std::vector<std::string> opened = m_Log;
        view.OnContinueButton();
        // A second press before the reset cannot reset the next race as well.
        view.OnContinueButton();
        m_Engine->RunFrames(2);
        EXPECT_EQ(std::count(opened.begin(), opened.end(), "interstitial"), c.onOpen ? 1 : 0);
        std::vector<std::string> after(m_Log.begin() + long(opened.size()), m_Log.end());
        // The next main menu brings the publisher's cross-promotion back, after the other cohort's menu has
        // been hidden (which takes it down).
        const std::vector<std::string> direct{"SUCCESS>RESET", "RESET>MAIN_MENU", "hide cross-promo", "cross-promo"};
        const std::vector<std::string> afterAd{"interstitial", "SUCCESS>RESET", "RESET>MAIN_MENU", "hide cross-promo",
                                               "cross-promo"};
        EXPECT_EQ(after, c.onOpen ? direct : afterAd);
        EXPECT_FALSE(view.Visible()) << "the reset hides the screen";
    }
}
}  // namespace
