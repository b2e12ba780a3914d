#pragma once
#include "framework/structure/SingletonMB.h"
#include "game/flow/EGameMode.h"

#include <string>
#include <vector>

class PlayerController;

/// Chooses the game mode from the player's cohort and keeps it across races.
class GameModeManager : public SingletonMB<GameModeManager> {
public:
    /// Chooses the mode for the next race: "EliminationRace", else "SoloMode", else the simple race.
    void Init();
    /// Whether a mode has been chosen and it is the solo run.
    bool IsSoloMode() const { return m_HasGameMode && m_CurrentGameMode == EGameMode::SOLO; }
    /// Number of computer racers of the current mode: none in the solo run, else c_AICount.
    int GetAICount() const;
    /// Fresh names for the computer racers of the next race, from the roster's pool.
    std::vector<std::string> GetAINames() const;
    /// The human racer's race is over; asks for SUCCESS or FAILURE: the simple race is won in first place,
    /// the solo run by not dying, an elimination round by not being last of the racers still in.
    void ReceiveHumanRank(int rank, const std::vector<Ref<PlayerController>>& rankingList);

    /// Computer racers of a race with opponents.
    static constexpr int c_AICount = 3;
    /// When not negative, the computer racers of every race with opponents, in place of the mode's own
    /// number: for measuring runs only (`sim --ai N`).
    static inline int s_AICountOverride = -1;

private:
    EGameMode m_CurrentGameMode = EGameMode::SIMPLE_RACE;
    bool m_HasGameMode = false;
};
