/*
 * Gives a button two sprites and a state to flip, leaving the state itself to the derived class. A
 * click runs OnPressed, which calls Toggle and then Refresh, and Refresh asks IsTrue which sprite
 * to show. VibrationButton keeps no copy of its state but reads the saved setting each time.
 */
#include "game/ui/ToggleButton.h"

#include <vector>

#include "game/flow/SaveManager.h"
#include "platform/core/Archive.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

void ToggleButton::Visit(Archive& archive) {
    archive.Field("m_TrueSprite", m_TrueSprite);
    archive.Field("m_FalseSprite", m_FalseSprite);
    archive.Field("m_TargetImage", m_TargetImage);
    archive.Field("m_Button", m_Button);
}

void ToggleButton::Awake() {
    if (!m_Button) {
        const std::vector<Button*> buttons = GetComponentsInChildren<Button>(true);
        if (!buttons.empty()) m_Button = buttons.front();
    }
    if (Button* button = m_Button) m_ClickSubscription = button->onClick.Subscribe([this] { OnPressed(); });
}

// The state lives elsewhere and may have changed while the button was disabled, so the sprite is
// chosen anew.
void ToggleButton::OnEnable() { Refresh(); }

void ToggleButton::Refresh() {
    if (Image* image = m_TargetImage) image->SetSprite(IsTrue() ? m_TrueSprite : m_FalseSprite);
}

void ToggleButton::OnPressed() {
    Toggle();
    Refresh();
}

bool VibrationButton::IsTrue() const { return SaveManager::GetVibration(); }

void VibrationButton::Toggle() {
    // Worked out once, before anything is written, so the haptics and the saved setting receive
    // the same value.
    const bool active = !SaveManager::GetVibration();
    Haptics::SetActive(active);
    SaveManager::SetVibration(active);
}

REGISTER_COMPONENT(VibrationButton)
