#include "game/flow/GameModeManager.h"

#include "game/flow/Constants.h"

void GameModeManager::Init() {
    if (Constants::IsABTestSet(Constants::AbTest::c_EliminationRace))
        m_CurrentGameMode = EGameMode::ELIMINATION_RACE;
    else if (Constants::IsABTestSet(Constants::AbTest::c_SoloMode))
        m_CurrentGameMode = EGameMode::SOLO;
    else
        m_CurrentGameMode = EGameMode::SIMPLE_RACE;
    m_HasGameMode = true;
}

REGISTER_COMPONENT(GameModeManager)
