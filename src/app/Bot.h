#pragma once
#include "game/flow/GamePhase.h"
#include "platform/core/EngineSystem.h"

/// Plays the human racer headless through the same pointer a player uses: at the main menu it starts
/// the race, as the start screen's tap does; during the race it reads the floor ahead with ray casts,
/// as a player reads it by eye, and holds the pointer (walk, and jump at the lip of a gap) or lets go
/// (roll) accordingly. Added to the engine by `sim --bot`.
class Bot : public EngineSystem {
public:
    /// Frames the main menu stays up before the bot starts the race.
    static constexpr int c_MenuFrames = 60;

    void BeginFrame() override;

    /// Game seconds from the start of the race to the human racer crossing the finish line; −1 until then.
    float raceTime() const { return m_RaceTime; }

private:
    void TimeTheRace(GamePhase phase);
    /// Whether the pointer should be down this frame.
    bool WantsToWalk() const;
    bool HumanRolls() const;

    int m_MenuFrames = 0;
    bool m_Pressed = false;
    float m_RaceStart = -1;
    float m_RaceTime = -1;
};
