/*
 * Folds a list of settings buttons in and out by fading its canvas group. Awake and the list's
 * button both go through SetVisible, which keeps the fade, the input state and m_Visible in step.
 */
#include "game/ui/SettingsButtonsList.h"

#include "platform/core/Application.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/ui/CanvasGroup.h"

namespace {
constexpr float c_FadeDuration = 0.3f;
// Only the iPhone build lists the settings entry in this list.
constexpr const char* c_SettingsPlatform = "iPhone";
}  // namespace

void SettingsButtonsList::Visit(Archive& archive) {
    archive.Field("m_CanvasGroup", m_CanvasGroup);
    archive.Field("m_SettingsButton", m_SettingsButton);
}

void SettingsButtonsList::Awake() {
    SetVisible(false);
    if (GameObject* settings = m_SettingsButton) settings->SetActive(Application::platform() == c_SettingsPlatform);
}

void SettingsButtonsList::SetVisible(bool visible) {
    // The old fade has to finish before the new one is stored: its completion handler empties
    // m_AlphaTween and would otherwise wipe the new handle.
    m_AlphaTween.Kill(true);
    if (CanvasGroup* group = m_CanvasGroup) {
        m_AlphaTween = DOFade(group, visible ? 1.f : 0.f, c_FadeDuration).OnComplete([this] { m_AlphaTween = {}; });
        // Switched without waiting for the fade, so a list on its way out no longer takes presses.
        group->SetInteractable(visible);
    }
    m_Visible = visible;
}

void SettingsButtonsList::OnListToggle() {
    Haptics::Play(HapticType::LightImpact);
    SetVisible(!m_Visible);
}

REGISTER_COMPONENT(SettingsButtonsList)
