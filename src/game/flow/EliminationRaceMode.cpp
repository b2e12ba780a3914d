/*
 * Runs an elimination race whose progress is the saved step, the number of rounds won.
 * ReceiveHumanRank judges a round and changes the phase; that broadcast comes back through
 * OnStateChanged, which advances the step or handles the loss. A lost round is raced again if the
 * video is watched, and otherwise the result stays DEFEAT and the mode ends at the next RESET.
 */
#include "game/flow/EliminationRaceMode.h"

#include "game/flow/PlayerManager.h"
#include "game/flow/SaveManager.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"

int EliminationRaceMode::CurrentStep() const { return SaveManager::GetGameStep(); }

void EliminationRaceMode::SetCurrentStep(int step) const { SaveManager::SetGameStep(step); }

int EliminationRaceMode::GetCurrentPlayerCount(EGameModeResult currentResult) const {
    // With MaxStep 3, step 0 gives 4 racers and step 2 gives 2. A defeat reads m_DefeatStep
    // because OnRoundLost has already set the saved step to 0.
    return MaxStep - (currentResult == EGameModeResult::DEFEAT ? m_DefeatStep : CurrentStep()) + 1;
}

void EliminationRaceMode::Init() {
    const PlayerManager* players = PlayerManager::Instance();
    // Drawn once and returned by GetAINames for each round, so the racers keep their names.
    m_AINames = players ? players->GetNicknameList(MaxStep) : std::vector<std::string>();
    m_EliminatedIDs.clear();
    m_Result = EGameModeResult::NONE;
    m_Attempt = 1;
    m_LastEliminatedID = -1;
    // A step outside the rounds is what a game closed on the final win leaves behind: that race is over (its
    // win and level up were recorded), so a new one begins rather than one with the human racer eliminated.
    if (CurrentStep() < 0 || CurrentStep() >= MaxStep) SetCurrentStep(0);
    // Only the step is read back, so the IDs are counted down from MaxStep - 1: step 2 of 3 puts
    // out 2 and 1. The human racer's ID 0 is never reached, since the step is below MaxStep here.
    for (int i = 0; i < CurrentStep(); ++i) m_EliminatedIDs.push_back(MaxStep - 1 - i);
}

void EliminationRaceMode::OnPlayersInstantiated(const RankingList& players) {
    for (int id : m_EliminatedIDs)
        if (id >= 0 && size_t(id) < players.size())
            if (PlayerController* racer = players[size_t(id)]) racer->gameObject()->SetActive(false);
}

void EliminationRaceMode::ReceiveHumanRank(int rank, const RankingList& rankingList) {
    // Taken before ChangePhase, because the SUCCESS handler raises the step. At step 1 of 3 there
    // are 3 racers, so rank 3 loses.
    const int count = MaxStep + 1 - CurrentStep();
    if (rank >= count) {
        m_LastEliminatedID = 0;
        ChangePhase(GamePhase::FAILURE);
        return;
    }
    const PlayerController* worst = nullptr;
    for (size_t i = 0; i < rankingList.size() && i < size_t(count); ++i) {
        const PlayerController* racer = rankingList[i];
        if (racer && (!worst || racer->Rank > worst->Rank)) worst = racer;
    }
    m_LastEliminatedID = worst ? worst->ID : -1;
    ChangePhase(GamePhase::SUCCESS);
    // Added after the broadcast: SUCCESS handlers find the new loser through LastEliminatedID, not
    // yet in this list.
    if (worst) m_EliminatedIDs.push_back(m_LastEliminatedID);
}

void EliminationRaceMode::OnStateChanged(GamePhase phase) {
    if (phase == GamePhase::SUCCESS) {
        m_Attempt = 1;
        SetCurrentStep(CurrentStep() + 1);
        if (CurrentStep() >= MaxStep) {
            CountVictory(MaxStep);
            m_Result = EGameModeResult::VICTORY;
        }
        PayHumanReward();
        ShowView(IModeViews::EView::ELIMINATION_SUCCESS);
    } else if (phase == GamePhase::FAILURE) {
        OnRoundLost();
    } else if (phase == GamePhase::RESET) {
        HideView(IModeViews::EView::ELIMINATION_SUCCESS);
        HideView(IModeViews::EView::ELIMINATION_FAILURE);
    }
}

void EliminationRaceMode::OnRoundLost() {
    // The step must be kept before it is cleared, and the result set before the offer, since the
    // skip path may run inside that call.
    m_DefeatStep = CurrentStep();
    SetCurrentStep(0);
    m_Result = EGameModeResult::DEFEAT;
    OfferRewardedVideo(
        [this] {
            // The same round again with the same field; its reward is paid when it really ends.
            SetCurrentStep(m_DefeatStep);
            // Must be cleared before the RESET below, or GameModeManager would see a finished mode
            // and drop it instead of keeping it for the retry.
            m_Result = EGameModeResult::NONE;
            ++m_Attempt;
            if (PlayerManager* players = PlayerManager::Instance()) players->DropParkedReward();
            ChangePhase(GamePhase::RESET);
        },
        [] {
            PayHumanReward();
            ShowView(IModeViews::EView::ELIMINATION_FAILURE);
        },
        0);
    CheckZoningUnlock();
}

void EliminationRaceMode::Stop() {
    SetCurrentStep(0);
    m_EliminatedIDs.clear();
    m_AINames.clear();
}
