#pragma once
#include "game/racers/PlayerController.h"

/// The racer the player steers.
class HumanPlayerController : public PlayerController {
public:
    /// Fever activations in this race.
    int FeverActivated() const { return m_FeverActivated; }
    bool IsHuman() const override { return true; }

private:
    int m_FeverActivated = 0;
};
