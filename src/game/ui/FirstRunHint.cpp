/*
 * Shows or hides the hint panel on each game phase change and, while it is up, watches the input
 * and the human racer. A phase change clears the walked flag and decides whether the hint is due.
 * Update then needs two sightings in order, walking with the press held and rolling with it
 * released, before it stores the done preference and hides the panel.
 */
#include "game/ui/FirstRunHint.h"

#include "framework/localization/Localization.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/SaveManager.h"
#include "game/racers/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Label.h"

using QuilloPackages::Tool::Localization;

namespace {
std::string Translated(const std::string& key) {
    // Without a localization instance the key itself becomes the text.
    const Localization* loca = Localization::instance();
    return loca ? loca->GetTranslation(key) : key;
}

const char* PressKey(InputDevice device) {
    switch (device) {
        case InputDevice::Keyboard:
            return "UI_Press_Keyboard";
        case InputDevice::Gamepad:
            return "UI_Press_Gamepad";
        case InputDevice::Touch:
            return "UI_Press_Touch";
        // Mouse leaves the switch and shares the return below it with any value outside the
        // enumerators.
        case InputDevice::Mouse:
            break;
    }
    return "UI_Press_Mouse";
}
}  // namespace

void FirstRunHint::Awake() {
    Show(false);
    m_PhaseChanged =
        FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase next) { OnGamePhaseChanged(next); });
}

bool FirstRunHint::Showing() const {
    const GameObject* panel = m_Panel;
    return panel && panel->activeSelf();
}

std::string FirstRunHint::Text() {
    const InputDevice device = Engine::Get().System<Input>().lastDevice();
    // The input on a line of its own, so that each line is a text of the table in every language.
    return Translated("UI_FirstRunHint") + "\n<size=75%>" + Translated(PressKey(device)) + "</size>";
}

void FirstRunHint::Show(bool shown) {
    if (GameObject* panel = m_Panel) panel->SetActive(shown);
    // Stored on hiding too; Update compares against it to notice a change of device.
    m_Device = Engine::Get().System<Input>().lastDevice();
    if (Label* text = m_Text; text && shown) text->SetText(Text());
}

void FirstRunHint::OnGamePhaseChanged(GamePhase next) {
    // A walk seen in an earlier phase does not count: walk and roll must fall within the same one.
    m_Walked = false;
    const bool due =
        next == GamePhase::GAME && PlayerPrefs::GetInt(c_DoneSaveKey, 0) == 0 && SaveManager::GetLevel() == 1;
    Show(due);
}

void FirstRunHint::Update() {
    if (!Showing()) return;
    const Input& input = Engine::Get().System<Input>();
    // Show(true) stores the new device, so the text is rebuilt once per change and not on each
    // update.
    if (Label* text = m_Text; text && input.lastDevice() != m_Device) Show(true);
    const PlayerManager* roster = PlayerManager::Instance();
    const PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
    if (!human) return;
    // Walking is what the press does; rolling is what letting go of it does after.
    if (input.pointerHeld() && human->m_MoveMode == PlayerController::EPlayerMoveMode::WALK) m_Walked = true;
    // Without m_Walked, a racer already rolling before the first press would complete the hint.
    if (m_Walked && !input.pointerHeld() && human->m_MoveMode == PlayerController::EPlayerMoveMode::ROLL) {
        PlayerPrefs::SetInt(c_DoneSaveKey, 1);
        Show(false);
    }
}

REGISTER_COMPONENT(FirstRunHint)
