#pragma once
#include "platform/core/Component.h"

/// A racer, human or computer, and its public race state.
class PlayerController : public Component {
public:
    /// Place in the race, 1 for the leader; set by the roster every frame.
    int Rank = 0;
    /// Coins of the first coin zone reached; −1 while none has been reached.
    int EndZoneCoins = -1;
};
