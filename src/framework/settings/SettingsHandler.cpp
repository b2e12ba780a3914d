/*
 * Runs the controls of a settings pop-up and keeps their rows in step with whether they apply.
 * Waking a control looks up its button or toggle and subscribes to it, and enabling it refreshes
 * what it shows. A preference switch reads its stored value on refresh and writes it on a change,
 * and the sound and haptics switches also pass the change on at once.
 */
#include "framework/settings/SettingsHandler.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace QuilloPackages::Tech::SettingsMenu {

ListSubElement* SettingsHandler::SubElement() {
    if (!m_SubElement) m_SubElement = GetComponentInParent<ListSubElement>();
    return m_SubElement;
}

// The flag is stored before the row is looked for, so IsActive answers correctly even without a
// row.
void SettingsHandler::SetIsActive(bool active) {
    m_IsActive = active;
    ListSubElement* row = SubElement();
    if (!row) {
        Debug::LogWarning("A settingsHandler requires a listSubElement to use IsActive", this);
        return;
    }
    row->gameObject()->SetActive(active);
}

void ButtonHandler::Initialize() {
    m_Button = GetComponent<Button>();
    if (Button* button = m_Button) m_Clicked = button->onClick.Subscribe([this] { OnButtonClicked(); });
}

void ToggleHandler::Initialize() {
    m_Toggle = GetComponent<Toggle>();
    if (Toggle* toggle = m_Toggle)
        m_Changed = toggle->onValueChanged.Subscribe([this](bool value) { OnButtonClicked(value); });
}

void ListElement::Awake() { m_Handlers = GetComponentsInChildren<SettingsHandler>(true); }

// An empty handler list gives false, so a group without controls hides itself.
void ListElement::OnEnable() {
    const bool any =
        std::any_of(m_Handlers.begin(), m_Handlers.end(), [](const SettingsHandler* h) { return h->IsActive(); });
    gameObject()->SetActive(any);
}

void PreferenceToggle::Refresh() {
    ToggleHandler::Refresh();
    // Set without notifying, or showing the stored value would run OnButtonClicked and write it
    // back. Only exactly 1 reads as on; a stored 2 shows off.
    if (Toggle* toggle = m_Toggle) toggle->SetIsOnWithoutNotify(PlayerPrefs::GetInt(Key(), 1) == 1);
}

void PreferenceToggle::OnButtonClicked(bool value) { PlayerPrefs::SetInt(Key(), value ? 1 : 0); }

void SoundToggle::OnButtonClicked(bool value) {
    PreferenceToggle::OnButtonClicked(value);
    // Mute is the inverse of the switch: on gives SetMuted(false).
    Audio::SetMuted(!value);
}

void HapticToggle::OnButtonClicked(bool value) {
    PreferenceToggle::OnButtonClicked(value);
    Haptics::SetActive(value);
}

}  // namespace QuilloPackages::Tech::SettingsMenu

using QuilloPackages::Tech::SettingsMenu::HapticToggle;
using QuilloPackages::Tech::SettingsMenu::ListElement;
using QuilloPackages::Tech::SettingsMenu::ListSubElement;
using QuilloPackages::Tech::SettingsMenu::SoundToggle;
REGISTER_COMPONENT(ListSubElement)
REGISTER_COMPONENT(ListElement)
REGISTER_COMPONENT(SoundToggle)
REGISTER_COMPONENT(HapticToggle)
