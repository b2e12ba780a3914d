#pragma once
#include "framework/structure/SingletonMB.h"
#include "game/flow/FSMManager.h"

/// Turns phase changes into the set-up and tear-down of a race: game mode, racers, race start and level.
class GeneralManager : public SingletonMB<GeneralManager> {
public:
    /// Computer lanes asked of the level generator in the racing modes.
    static constexpr int c_AdditionalLaneCount = 3;

    /// The play buttons: START when a special start is active, else GAME.
    void PlayGame();

    void Awake() override;

private:
    void OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase);

    Subscription m_PhaseSubscription;
};
