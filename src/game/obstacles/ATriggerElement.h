#pragma once
#include <vector>

#include "platform/core/Component.h"

class PlayerController;

/// Base of the trigger volumes in chunks that act on racers: it keeps the racers inside its volume and tells
/// the subclass once per racer when one enters, every frame while it stays, and when it leaves, however many
/// colliders of the racer touch the volume.
class ATriggerElement : public Component {
public:
    /// Global strength factor of the boosters; the debug panel sets it.
    static inline float s_Multiplier = 1;

    /// A racer entered the volume.
    virtual void Apply(PlayerController* player) = 0;
    /// Every frame while the racer is inside, in slot order.
    virtual void ApplyOnStay(PlayerController* player) = 0;
    /// The racer left the volume.
    virtual void ApplyOnExit(PlayerController* player) = 0;

    bool HasPlayerRegistered(const PlayerController* controller) const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

protected:
    /// One slot per racer of the game mode; a racer destroyed inside reads as an empty slot.
    std::vector<Ref<PlayerController>> m_Players;
};
