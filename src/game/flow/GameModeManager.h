#pragma once
#include <memory>
#include <vector>

#include "framework/structure/SingletonMB.h"
#include "game/flow/AGameMode.h"
#include "game/flow/EGameMode.h"
#include "platform/core/Event.h"

class IModeViews;
class PlayerController;

/// Chooses the game mode from the player's cohort, keeps it across races while it is not over, and forwards
/// phase changes and the spawned field to it.
class GameModeManager : public SingletonMB<GameModeManager> {
public:
    /// Chooses the mode from the cohort ("EliminationRace", else "SoloMode", else the simple race) and starts
    /// it when none runs; a mode that is not over stays, whatever the cohort says now. At every MAIN_MENU.
    void Init();
    /// Creates the mode and runs its Init: SOLO, ELIMINATION_RACE over 3 rounds, or a simple race with 20
    /// computer racers in "20AIOnOneLane", 6 in "6AIOnOneLane", else 3.
    void SetGameMode(EGameMode mode);
    void SetGameMode() { SetGameMode(m_CurrentGameMode); }
    /// The player gave the race up: the running mode ends as lost, and the next MAIN_MENU starts a fresh one.
    void AbandonMode();
    /// When not negative, the computer racers of the simple race in place of the cohort's number: for
    /// measuring runs only (`sim --ai N`).
    static inline int s_AICountOverride = -1;
    /// The running mode; null between an ended mode and the next MAIN_MENU.
    AGameMode* GameMode() const { return m_GameMode.get(); }
    /// Whether the running mode is the solo run.
    bool IsSoloMode() const { return m_GameMode && m_GameMode->Kind() == EGameMode::SOLO; }

    /// The end screens the modes show; null until the screens register, then borrowed until they unregister.
    IModeViews* Views() const { return m_Views; }
    void SetViews(IModeViews* views) { m_Views = views; }

    void Awake() override;
    void OnDestroySpecific() override;

private:
    void OnGamePhaseChanged(GamePhase newPhase);

    EGameMode m_CurrentGameMode = EGameMode::SIMPLE_RACE;
    std::unique_ptr<AGameMode> m_GameMode;
    IModeViews* m_Views = nullptr;
    Subscription m_PhaseChanged;
    Subscription m_PlayersInstantiated;
};
