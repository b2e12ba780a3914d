#pragma once
#include "framework/structure/SingletonMB.h"
#include "game/racers/PlayerController.h"

/// The roster of racers of the current race.
class PlayerManager : public SingletonMB<PlayerManager> {
public:
    /// Spawns the human racer of the next race.
    void Setup();
    /// Destroys the racers of the race.
    void Clear();
    /// The human racer; null between races.
    PlayerController* HumanPlayer() const { return m_HumanPlayer; }

private:
    Ref<PlayerController> m_HumanPlayer;
};
