/*
 * Splits a race's end in two: the human racer's rank only picks the end phase, and OnStateChanged
 * then records the result, pays and shows the screen for that phase.
 */
#include "game/flow/SimpleRaceMode.h"

void SimpleRaceMode::ReceiveHumanRank(int rank, const RankingList&) {
    ChangePhase(rank == 1 ? GamePhase::SUCCESS : GamePhase::FAILURE);
}

void SimpleRaceMode::OnStateChanged(GamePhase phase) {
    if (phase == GamePhase::SUCCESS) {
        m_Result = EGameModeResult::VICTORY;
        CountVictory(1);
        PayHumanReward();
        ShowView(IModeViews::EView::SUCCESS);
    } else if (phase == GamePhase::FAILURE) {
        m_Result = EGameModeResult::DEFEAT;
        CheckZoningUnlock();
        PayHumanReward();
        ShowView(IModeViews::EView::FAILURE);
    } else if (phase == GamePhase::RESET) {
        // Both are hidden without checking which one was shown.
        HideView(IModeViews::EView::SUCCESS);
        HideView(IModeViews::EView::FAILURE);
    }
}
