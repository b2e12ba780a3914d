#pragma once
#include <set>
#include <string>
#include <vector>

#include "game/flow/GamePhase.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Button;
class SoundBoard;
class WorldThemeData;

/// Where the player's ears are, and what the menus and the race around it sound like: the menu and race
/// music in the colour theme's key, the win and lose stings with the music ducked under them, the start
/// launcher and the start gauge's tiers, the end screen's coins counting up, the wins bar filling and a theme
/// unlocking, every button tap, the shop's roulette and purchase with its confetti. It also applies the
/// player's sound switch and volumes at start. It only listens; nothing depends on it.
class ScreenSounds : public Component {
public:
    /// Applies the stored sound switch and volumes to the mixer.
    static void ApplySettings();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void OnPhase(GamePhase previous, GamePhase next);
    /// The music of that phase in the key of the theme on show.
    void PlayMusicFor(GamePhase phase);
    void OnTheme(const WorldThemeData* theme);
    void HearButtons();
    void HearStart();
    void HearEndScreen();
    void HearZoning();
    void HearShop();

    const SoundBoard* m_Board = nullptr;
    Subscription m_Phase;
    Subscription m_Paused;
    Subscription m_ThemeLoaded;
    /// Index of the theme on show among the unlockable ones.
    int m_Theme = 0;
    Subscription m_Unlocked;
    Subscription m_RouletteTicked;
    std::vector<Subscription> m_Taps;
    std::set<const Button*> m_Heard;
    size_t m_ButtonCount = 0;
    int m_StartTier = -1;
    bool m_Launched = false;
    std::string m_Earnings;
    std::string m_ZoningCount;
    bool m_Confetti = false;
    /// Game time of the last count tick: a fast count ticks no more than a listener can follow.
    float m_LastTick = -1;
};
