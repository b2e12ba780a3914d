#include "game/flow/GameModeManager.h"

#include "game/flow/Constants.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"

void GameModeManager::Init() {
    if (Constants::IsABTestSet(Constants::AbTest::c_EliminationRace))
        m_CurrentGameMode = EGameMode::ELIMINATION_RACE;
    else if (Constants::IsABTestSet(Constants::AbTest::c_SoloMode))
        m_CurrentGameMode = EGameMode::SOLO;
    else
        m_CurrentGameMode = EGameMode::SIMPLE_RACE;
    m_HasGameMode = true;
}

int GameModeManager::GetAICount() const { return IsSoloMode() ? 0 : c_AICount; }

std::vector<std::string> GameModeManager::GetAINames() const {
    const PlayerManager* players = PlayerManager::Instance();
    return players ? players->GetNicknameList(GetAICount()) : std::vector<std::string>();
}

void GameModeManager::ReceiveHumanRank(int rank, const std::vector<Ref<PlayerController>>&) {
    if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(rank == 1 ? GamePhase::SUCCESS : GamePhase::FAILURE);
}

REGISTER_COMPONENT(GameModeManager)
