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

    /// Scale of every racer's forward push; starts at its authored value, then follows the human racer's
    /// progress.
    float GameSpeedMultiplier = 1;

    void Visit(Archive& archive) override;

private:
    Ref<PlayerController> m_HumanPlayer;
};
