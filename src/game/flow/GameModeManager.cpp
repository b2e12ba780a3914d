#include "game/flow/GameModeManager.h"

#include "game/flow/Constants.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/SaveManager.h"
#include "game/racers/PlayerController.h"

void GameModeManager::Init() {
    if (Constants::IsABTestSet(Constants::AbTest::c_EliminationRace))
        m_CurrentGameMode = EGameMode::ELIMINATION_RACE;
    else if (Constants::IsABTestSet(Constants::AbTest::c_SoloMode))
        m_CurrentGameMode = EGameMode::SOLO;
    else
        m_CurrentGameMode = EGameMode::SIMPLE_RACE;
    m_HasGameMode = true;
}

int GameModeManager::GetAICount() const {
    if (IsSoloMode()) return 0;
    return s_AICountOverride >= 0 ? s_AICountOverride : c_AICount;
}

std::vector<std::string> GameModeManager::GetAINames() const {
    const PlayerManager* players = PlayerManager::Instance();
    return players ? players->GetNicknameList(GetAICount()) : std::vector<std::string>();
}

void GameModeManager::ReceiveHumanRank(int rank, const std::vector<Ref<PlayerController>>& rankingList) {
    bool won = rank == 1;
    if (m_CurrentGameMode == EGameMode::SOLO) {
        // The human racer runs alone: it wins unless it died.
        const PlayerController* human = rankingList.empty() ? nullptr : rankingList[0].get();
        won = human && !human->IsDead;
    } else if (m_CurrentGameMode == EGameMode::ELIMINATION_RACE) {
        // Only last place among the racers still in loses the round.
        won = rank < c_AICount + 1 - SaveManager::GetGameStep();
    }
    if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(won ? GamePhase::SUCCESS : GamePhase::FAILURE);
}

REGISTER_COMPONENT(GameModeManager)
