#pragma once
#include "framework/structure/SingletonMB.h"
#include "game/flow/EGameMode.h"

/// Chooses the game mode from the player's cohort and keeps it across races.
class GameModeManager : public SingletonMB<GameModeManager> {
public:
    /// Chooses the mode for the next race: "EliminationRace", else "SoloMode", else the simple race.
    void Init();
    /// Whether a mode has been chosen and it is the solo run.
    bool IsSoloMode() const { return m_HasGameMode && m_CurrentGameMode == EGameMode::SOLO; }

private:
    EGameMode m_CurrentGameMode = EGameMode::SIMPLE_RACE;
    bool m_HasGameMode = false;
};
