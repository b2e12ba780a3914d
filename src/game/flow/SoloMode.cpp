/*
 * Decides a solo run by whether the human racer is alive, not by its rank, and leaves results, pay
 * and screens to the simple race.
 */
#include "game/flow/SoloMode.h"

#include "game/flow/PlayerManager.h"
#include "game/racers/HumanPlayerController.h"

void SoloMode::ReceiveHumanRank(int, const RankingList& rankingList) {
    // Only the first entry is read; an empty list or another racer type there leads to SUCCESS.
    auto* human = rankingList.empty() ? nullptr : dynamic_cast<HumanPlayerController*>(rankingList[0].get());
    if (!human || !human->IsDead) {
        ChangePhase(GamePhase::SUCCESS);
    } else if (!m_RVFlag && human->PassedChunkCount() >= c_MinChunksBeforeRetry) {
        // The racer may be gone when the offer is answered, so the callback checks a Ref first.
        Ref<HumanPlayerController> racer = human;
        OfferRewardedVideo(
            [this, racer] {
                m_RVFlag = true;
                if (HumanPlayerController* alive = racer) alive->Respawn();
            },
            [] { ChangePhase(GamePhase::FAILURE); }, c_RVViewShowDelay);
    } else {
        ChangePhase(GamePhase::FAILURE);
    }
}

void SoloMode::OnStateChanged(GamePhase phase) {
    SimpleRaceMode::OnStateChanged(phase);
    if (phase == GamePhase::RESET) m_RVFlag = false;
}
