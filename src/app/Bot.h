#pragma once
#include <deque>
#include <random>

#include "app/BotSpender.h"
#include "game/flow/GamePhase.h"
#include "platform/core/EngineSystem.h"
#include "platform/math/Types.h"

class Button;
class RectTransform;

/// Plays the human racer headless through the same pointer a player uses: at the main menu it taps play,
/// and at a pinball start it taps the start screen when the arrow swings through the best tier, as late as
/// its reactions let it; during the race it reads the floor ahead with ray casts,
/// as a player reads it by eye, and holds the pointer (walk, and jump at the lip of a gap) or lets go
/// (roll) accordingly. After the race it taps the end screen's Continue once the screen offers it; a
/// rewarded-video offer it takes when the watch button can be pressed (once per offer) and skips
/// otherwise, so `--rewarded` decides. Added to the engine by `sim --bot` and `play --bot`.
/// Its skill (0…1) sets how well it plays: at 1 it reacts within the frame and makes no mistakes; lower
/// skills react later and now and then do the wrong thing for a moment.
class Bot : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Driver; }
    /// Frames the main menu stays up before the bot starts the race.
    static constexpr int c_MenuFrames = 60;

    /// How well it plays, 0…1 (1 at first); seed makes its mistakes repeat with the run.
    void SetSkill(float skill, unsigned seed);
    /// Whether it taps the end screens and the rewarded-video offer (on at first); off, something else does.
    void SetTapsScreens(bool taps) { m_TapsScreens = taps; }
    /// Game seconds it lets pass at the start of each race before it moves, as a distracted player would.
    void SetLateStart(float seconds) { m_LateStart = seconds; }
    /// Between races, spend the coins in the upgrade panel and the skin shop before starting.
    void SetSpending(bool spend) { m_Spend = spend; }

    void BeginFrame() override;

    /// Game seconds from the start of the last race whose finish line the human racer crossed to that
    /// crossing; −1 until one is crossed.
    float raceTime() const { return m_RaceTime; }

private:
    void TimeTheRace(GamePhase phase);
    /// Lifts the pointer of last frame's tap; true when there was one.
    bool ReleaseTap();
    /// Taps the main menu's play button once the menu offers it.
    void TapPlay();
    /// Taps the start screen when the arrow is at its best, late by the bot's reaction time.
    void TimeTheStart();
    /// Taps the end screens' buttons; true when it tapped.
    bool TapScreens();
    /// Presses the button's (or rectangle's) centre now and releases it next frame; false when it cannot be
    /// pressed.
    bool Tap(const Button* button);
    bool Tap(const RectTransform* rect);
    /// Whether the pointer should be down this frame.
    bool WantsToWalk() const;
    /// The decision as this bot's reactions and mistakes let it through.
    bool Perceive(bool wanted);
    /// The human racer is rolling.
    bool HumanRolls() const;
    /// The human racer is held in place after a respawn until the next press.
    bool HumanWaitsForPress() const;

    float m_Skill = 1;
    bool m_Spend = false;
    bool m_TapsScreens = true;
    float m_LateStart = 0;
    BotSpender m_Spender;
    std::minstd_rand m_Random;
    std::deque<bool> m_Reactions;
    int m_MistakeFrames = 0;
    int m_MenuFrames = 0;
    /// Frames left before the start tap; −1 until the arrow has been seen at its best.
    int m_StartDelay = -1;
    /// A tap goes down in one frame and up in the next.
    bool m_Tapping = false;
    Vector2 m_TapPoint{0, 0};
    /// The offer whose watch button was already tapped.
    bool m_TriedVideo = false;
    bool m_Pressed = false;
    float m_RaceStart = -1;
    float m_RaceTime = -1;
    /// The running race's crossing has been timed.
    bool m_Timed = false;
};
