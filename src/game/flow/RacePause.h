#pragma once
#include "framework/structure/SingletonMB.h"
#include "platform/core/Event.h"

class GameObject;

/// Pauses a race (START or GAME) under the pause menu: Esc (when nothing on screen takes it), P or a controller's
/// Start, or the window losing focus. Game time stops (time scale 0), so racers, physics, tweens and fades on
/// game time stand still; the menu shows at once, without a fade, since no game time passes to fade it. P or
/// Start resume as well as the menu's Resume; its Main menu ends the race as a defeat without reward.
class RacePause : public SingletonMB<RacePause> {
public:
    /// Raised with true when a race pauses and false when it resumes: sound pauses and resumes with it.
    static inline Event<bool> onPauseChanged;
    /// Whether losing the window's focus pauses a race; off while a bot plays, which needs no window's focus.
    static inline bool s_PauseOnFocusLoss = true;

    /// The pause menu's panel, shown while paused.
    Ref<GameObject> m_Menu;

    bool IsPaused() const { return m_Paused; }
    /// Pauses a running race; does nothing outside one or when paused already.
    void Pause();
    void Resume();
    /// Opens the settings pop-up over the pause; the pause menu comes back when it closes.
    void OpenSettings();
    /// Ends the race as a defeat without reward and goes back to the main menu.
    void QuitToMainMenu();

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroySpecific() override;

private:
    bool InRace() const;
    void ShowMenu(bool shown);

    bool m_Paused = false;
    float m_TimeScale = 1;
    /// The settings pop-up's own fade times while it shows over the pause, put back on resume.
    float m_PopUpFadeIn = -1, m_PopUpFadeOut = -1;
    Subscription m_BackUnanswered;
    Subscription m_PopUpHidden;
    Subscription m_PhaseChanged;
};
