/*
 * Plays elimination races from a saved round to their end screens and checks the round icons, the
 * ranking rows marked out and the button caption. StartAtRound sets up the race and EndRace
 * finishes it at a chosen rank; a win is read from the success view, while a loss passes through
 * the rewarded video offer before the failure view. The views reveal themselves over time, so the
 * tests run the engine until a condition holds and then read the widgets.
 */
#include <gtest/gtest.h>

#include "game/flow/SaveManager.h"
#include "game/ui/EliminationFailureView.h"
#include "game/ui/EliminationRoundIcon.h"
#include "game/ui/EliminationRoundRecap.h"
#include "game/ui/EliminationSuccessView.h"
#include "game/ui/RewardedVideoView.h"
#include "game/ui/ScreenScene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {
/// An elimination race at a saved round, over the shipped screens.
class EliminationViewTest : public ScreenScene {
protected:
    // The step is saved before the reset and the mode change, because the mode would otherwise
    // start on the round it had before.
    void StartAtRound(int roundsWon) {
        StartWithScreens("EliminationRace");
        SaveManager::SetGameStep(roundsWon);
        // The mode reads its step at its next start.
        FSMManager::Instance()->ChangePhase(GamePhase::RESET);
        GameModeManager::Instance()->SetGameMode(EGameMode::ELIMINATION_RACE);
    }

    // T needs a static Instance() and an m_ContinueButton, whose activation marks the end of the
    // wait.
    template <class T> void RunReveal() {
        T& view = *T::Instance();
        SecondsUntil([&] { return Active(view.m_ContinueButton); });
    }

    template <class T> std::vector<bool> Eliminated() const {
        std::vector<bool> rows;
        for (const LeaderboardSlotData& row : T::Instance()->SlotData()) rows.push_back(row.isEliminated);
        return rows;
    }

    static EliminationRoundIcon& Icon(const EliminationRoundRecap& recap, size_t round) {
        return *recap.m_Icons[round];
    }
};

TEST_F(EliminationViewTest, AWonRoundTicksItsIconMarksTheRacersOutAndNamesTheNextStep) {
    struct Case {
        int roundsWonBefore;
        std::vector<bool> eliminated;  // by ranking row
        const char* caption;
    };
    // One more racer is out per round won, counted from the bottom row: with 1 round won before,
    // this win makes 2, so the last two rows are out. The third win changes the caption.
    const Case cases[] = {{0, {false, false, false, true}, "NEXT ROUND"},
                          {1, {false, false, true, true}, "NEXT ROUND"},
                          {2, {false, true, true, true}, "NEXT LEVEL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roundsWonBefore);
        StartAtRound(c.roundsWonBefore);
        EndRace(1);
        RunReveal<EliminationSuccessView>();
        // The tick of the round just won fills over 0.9 s from the recap's start, past the reveal's end.
        SecondsUntil([] { return false; }, 0.5f);
        const EliminationSuccessView& view = *EliminationSuccessView::Instance();
        EXPECT_EQ(Eliminated<EliminationSuccessView>(), c.eliminated);
        EXPECT_EQ(view.m_ContinueText->text(), c.caption);
        const EliminationRoundRecap& recap = *view.m_EliminationRoundRecap;
        for (size_t round = 0; round < 3; ++round) {
            // The round just won counts too, hence <=: with 1 won before, rounds 0 and 1 are
            // ticked and round 2 is not.
            const bool won = int(round) <= c.roundsWonBefore;
            EXPECT_EQ(Icon(recap, round).m_SuccessTick->enabled(), won) << round;
            EXPECT_FALSE(Icon(recap, round).m_FailureTick->enabled()) << round;
            EXPECT_EQ(Icon(recap, round).m_SuccessTick->fillAmount(), 1) << "every mark full by the end";
        }
    }
}

TEST_F(EliminationViewTest, ALostRoundWhoseRetryIsDeclinedCrossesItsIcon) {
    StartAtRound(1);
    EndRace(3);
    RewardedVideoView* offer = RewardedVideoView::Instance();
    SecondsUntil([&] { return offer->Visible(); });
    offer->OnContinue();
    EliminationFailureView& view = *EliminationFailureView::Instance();
    const EliminationRoundRecap& recap = *view.m_EliminationRoundRecap;
    // The lost round's cross starts empty and fills after 0.6 s over 0.3 s; the won round is ticked at once.
    SecondsUntil([&] { return !Icon(recap, 1).m_RoundText->text().empty(); });
    EXPECT_EQ(Icon(recap, 1).m_FailureTick->fillAmount(), 0);
    EXPECT_TRUE(Icon(recap, 0).m_SuccessTick->enabled());
    EXPECT_EQ(Icon(recap, 0).m_SuccessTick->fillAmount(), 1);
    EXPECT_FALSE(Icon(recap, 2).m_SuccessTick->enabled() || Icon(recap, 2).m_FailureTick->enabled());
    // Counted from the moment the icon's text appears, so the 0.6 s wait and the 0.3 s fill add up
    // to 0.9 s.
    const float filled = SecondsUntil([&] { return Icon(recap, 1).m_FailureTick->fillAmount() >= 1; });
    EXPECT_NEAR(filled, 0.9f, 0.05f);
    RunReveal<EliminationFailureView>();
    EXPECT_EQ(view.m_ContinueText->text(), "RACE AGAIN");
    // The player finished third in the second round, so their own row is one of the two marked
    // out.
    EXPECT_EQ(Eliminated<EliminationFailureView>(), (std::vector<bool>{false, false, true, true}));
}
}  // namespace
