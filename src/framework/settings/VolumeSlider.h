#pragma once
#include <string>

#include "framework/settings/SettingsHandler.h"
#include "platform/core/Archive.h"

class Slider;

namespace QuilloPackages::Tech::SettingsMenu {

/// A sound volume kept in a float preference (0…1, absent reads as 1): its slider shows it, its two buttons
/// step it down and up, and the sound follows at once.
class VolumeSlider : public SettingsHandler {
public:
    static constexpr const char* c_MusicKey = "MusicVolume";
    static constexpr const char* c_EffectsKey = "EffectsVolume";
    /// One press of a button moves the volume by this much.
    static constexpr float c_Step = 0.1f;

    /// The preference it keeps: c_MusicKey or c_EffectsKey.
    std::string m_Key = c_MusicKey;
    Ref<Slider> m_Slider;
    Ref<Button> m_Lower;
    Ref<Button> m_Raise;

    /// The stored volume of that key, 0…1.
    static float Stored(const std::string& key);
    /// Hands both stored volumes to the sound.
    static void ApplyStored();

    void Initialize() override;
    /// Shows the row and the stored volume.
    void Refresh() override;
    void Visit(Archive& archive) override;

private:
    /// One step down (−1) or up (1).
    void Change(int direction);

    Subscription m_Lowered, m_Raised;
};

}  // namespace QuilloPackages::Tech::SettingsMenu
