#include "framework/settings/VolumeSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace QuilloPackages::Tech::SettingsMenu {

namespace {
AudioBus BusOf(const std::string& key) { return key == VolumeSlider::c_MusicKey ? AudioBus::Music : AudioBus::Effects; }
}  // namespace

float VolumeSlider::Stored(const std::string& key) {
    const float volume = PlayerPrefs::GetFloat(key, 1);
    // A hand-edited preference may hold anything.
    return std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
}

void VolumeSlider::ApplyStored() {
    for (const char* key : {c_MusicKey, c_EffectsKey}) Audio::SetVolume(BusOf(key), Stored(key));
}

void VolumeSlider::Initialize() {
    if (Button* lower = m_Lower) m_Lowered = lower->onClick.Subscribe([this] { Change(-1); });
    if (Button* raise = m_Raise) m_Raised = raise->onClick.Subscribe([this] { Change(1); });
}

void VolumeSlider::Refresh() {
    SetIsActive(true);
    if (Slider* slider = m_Slider) slider->SetValueWithoutNotify(Stored(m_Key));
}

void VolumeSlider::Change(int direction) {
    // To the next whole step that way, so that ten presses from full always reach silence exactly. The margin
    // keeps a stored step that reads back a hair off (0.3 as 0.29999998) from counting as the one below.
    constexpr float c_Margin = 1e-3f;
    const float steps = Stored(m_Key) / c_Step;
    const float next = direction > 0 ? std::floor(steps + c_Margin) + 1 : std::ceil(steps - c_Margin) - 1;
    const float volume = std::clamp(next * c_Step, 0.f, 1.f);
    PlayerPrefs::SetFloat(m_Key, volume);
    Audio::SetVolume(BusOf(m_Key), volume);
    if (Slider* slider = m_Slider) slider->SetValueWithoutNotify(volume);
}

void VolumeSlider::Visit(Archive& archive) {
    archive.Field("m_Key", m_Key);
    archive.Field("m_Slider", m_Slider);
    archive.Field("m_Lower", m_Lower);
    archive.Field("m_Raise", m_Raise);
}

}  // namespace QuilloPackages::Tech::SettingsMenu

using QuilloPackages::Tech::SettingsMenu::VolumeSlider;
REGISTER_COMPONENT(VolumeSlider)
