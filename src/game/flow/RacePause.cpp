/*
 * Freezes a race by setting the global time scale to 0 and later puts back the scale it found.
 * Keys, lost focus and unanswered back presses lead to Pause; Resume is the single way out, also
 * for phase changes, quitting and destruction. m_Paused guards both, and the settings pop-up
 * borrows the pause with its fade times set to 0 until Resume restores them.
 */
#include "game/flow/RacePause.h"

#include "game/flow/FSMManager.h"
#include "game/ui/PopUpSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigator.h"

using QuilloPackages::Tech::SettingsMenu::PopUpSettings;

namespace {
[[maybe_unused]] const bool c_Reset = ProcessReset::Register(ProcessReset::Layer::Game, [] {
    RacePause::onPauseChanged.Clear();
    RacePause::s_PauseOnFocusLoss = true;
});
}  // namespace

void RacePause::Awake() {
    ShowMenu(false);
    m_BackUnanswered = Engine::Get().System<FocusNavigator>().onBackUnanswered.Subscribe([this] { Pause(); });
    m_PopUpHidden = PopUpSettings::OnHide.Subscribe([this] {
        if (m_Paused) ShowMenu(true);
    });
    // However a race ends, nothing stays paused after it.
    m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase) {
        if (m_Paused) Resume();
    });
}

void RacePause::OnDestroySpecific() {
    // The time scale outlives this component, so leaving it at 0 would keep the game frozen.
    if (m_Paused) Resume();
}

bool RacePause::InRace() const {
    const FSMManager* flow = FSMManager::Instance();
    return flow && (flow->CurrentPhase() == GamePhase::GAME || flow->CurrentPhase() == GamePhase::START);
}

void RacePause::ShowMenu(bool shown) {
    if (GameObject* menu = m_Menu) menu->SetActive(shown);
}

void RacePause::Update() {
    const Input& input = Engine::Get().System<Input>();
    if (!input.GetKeyDown(KeyCode::P) && !input.GetButtonDown(GamepadButton::Start)) return;
    if (m_Paused)
        Resume();
    else
        Pause();
}

void RacePause::OnApplicationFocus(bool focused) {
    if (!focused && s_PauseOnFocusLoss) Pause();
}

void RacePause::Pause() {
    // A second pause would store the scale 0 as the one to return to, and Resume would then leave
    // time stopped.
    if (m_Paused || !InRace()) return;
    m_Paused = true;
    m_TimeScale = Time::timeScale();
    Time::SetTimeScale(0);
    ShowMenu(true);
    onPauseChanged.Invoke(true);
}

void RacePause::Resume() {
    if (!m_Paused) return;
    // Cleared before the pop-up is hidden, because the OnHide handler shows the pause menu again
    // while m_Paused is set.
    m_Paused = false;
    if (PopUpSettings* popUp = PopUpSettings::Instance(); popUp && m_PopUpFadeIn >= 0) {
        // Resumed with P or Start over the pop-up the pause opened: it goes with the pause.
        if (popUp->Visible()) popUp->Hide();
        // Restored after Hide, so that the pop-up still closes with the zero fade; -1 marks that
        // no fade times are held.
        popUp->m_FadeInDuration = m_PopUpFadeIn;
        popUp->m_FadeOutDuration = m_PopUpFadeOut;
        m_PopUpFadeIn = m_PopUpFadeOut = -1;
    }
    ShowMenu(false);
    Time::SetTimeScale(m_TimeScale);
    onPauseChanged.Invoke(false);
}

void RacePause::OpenSettings() {
    PopUpSettings* popUp = PopUpSettings::Instance();
    if (!m_Paused || !popUp) return;
    // Fades run on game time, which stands still: over the pause the pop-up comes and goes at once.
    if (m_PopUpFadeIn < 0) {
        m_PopUpFadeIn = popUp->m_FadeInDuration;
        m_PopUpFadeOut = popUp->m_FadeOutDuration;
    }
    // The check above stores the fades only once per pause: on a second opening they are already
    // 0, and storing them would lose the real ones.
    popUp->m_FadeInDuration = popUp->m_FadeOutDuration = 0;
    ShowMenu(false);
    popUp->Show();
}

void RacePause::QuitToMainMenu() {
    if (!m_Paused) return;
    // Time and listeners are back to normal before the flow leaves the race.
    Resume();
    if (FSMManager* flow = FSMManager::Instance()) flow->AbandonRace();
}

REGISTER_COMPONENT(RacePause)
