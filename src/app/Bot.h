#pragma once
#include <deque>
#include <random>

#include "app/BotSpender.h"
#include "game/flow/GamePhase.h"
#include "platform/core/EngineSystem.h"

/// Plays the human racer headless through the same pointer a player uses: at the main menu it starts
/// the race, as the start screen's tap does; during the race it reads the floor ahead with ray casts,
/// as a player reads it by eye, and holds the pointer (walk, and jump at the lip of a gap) or lets go
/// (roll) accordingly; after the race it taps on to the next one. Added to the engine by `sim --bot`.
/// Its skill (0…1) sets how well it plays: at 1 it reacts within the frame and makes no mistakes; lower
/// skills react later and now and then do the wrong thing for a moment.
class Bot : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Driver; }
    /// Frames the main menu stays up before the bot starts the race.
    static constexpr int c_MenuFrames = 60;
    /// Frames the end of a race stays up before the bot taps on.
    static constexpr int c_EndFrames = 60;

    /// How well it plays, 0…1 (1 at first); seed makes its mistakes repeat with the run.
    void SetSkill(float skill, unsigned seed);
    /// Between races, spend the coins in the upgrade panel and the skin shop before starting.
    void SetSpending(bool spend) { m_Spend = spend; }

    void BeginFrame() override;

    /// Game seconds from the start of the last race whose finish line the human racer crossed to that
    /// crossing; −1 until one is crossed.
    float raceTime() const { return m_RaceTime; }

private:
    void TimeTheRace(GamePhase phase);
    /// Whether the pointer should be down this frame.
    bool WantsToWalk() const;
    /// The decision as this bot's reactions and mistakes let it through.
    bool Perceive(bool wanted);
    /// Whether the human racer is rolling.
    bool HumanRolls() const;

    float m_Skill = 1;
    bool m_Spend = false;
    BotSpender m_Spender;
    std::minstd_rand m_Random;
    std::deque<bool> m_Reactions;
    int m_MistakeFrames = 0;
    int m_MenuFrames = 0;
    int m_EndFrames = 0;
    bool m_Pressed = false;
    float m_RaceStart = -1;
    float m_RaceTime = -1;
    /// The running race's crossing has been timed.
    bool m_Timed = false;
};
