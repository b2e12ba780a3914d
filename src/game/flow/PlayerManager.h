#pragma once
#include "framework/structure/SingletonMB.h"
#include "game/racers/PlayerController.h"
#include <vector>

#include "platform/core/Event.h"

/// The roster of racers of the current race. So far it spawns the human racer and keeps the finish
/// order; the computer racers, the live ranking and the rewards come with the rest of the roster.
class PlayerManager : public SingletonMB<PlayerManager> {
public:
    /// The human racer's template.
    Ref<PlayerController> m_DefaultHumanPrefab;
    /// Spawn point of slot 0.
    Vector3 m_StartPosition{0, 0, 0};

    /// Raised each time a human racer is spawned.
    Event<PlayerController*> onHumanPlayerInstantiated;

    /// Spawns the human racer of the next race at slot 0: ID 0, named "You".
    void Setup();
    /// Destroys the racers of the race.
    void Clear();
    /// The human racer; null between races.
    PlayerController* HumanPlayer() const { return m_HumanPlayer; }
    /// The racers in the order they crossed the finish line.
    const std::vector<Ref<PlayerController>>& EndRanking() const { return m_EndRanking; }
    /// Appends the racer to the finish order unless it is there already.
    void RegisterFinishedPlayer(PlayerController* player);

    /// Scale of every racer's forward push; starts at its authored value, then follows the human racer's
    /// progress.
    float GameSpeedMultiplier = 1;

    void Visit(Archive& archive) override;

private:
    Ref<PlayerController> m_HumanPlayer;
    std::vector<Ref<PlayerController>> m_EndRanking;
};
