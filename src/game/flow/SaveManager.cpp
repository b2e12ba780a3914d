/*
 * Reads and writes the player's progress straight in the preferences store, with defaults for
 * missing keys. Awake folds the former haptics key into the current one before it applies the
 * setting to the device.
 */
#include "game/flow/SaveManager.h"

#include <fmt/format.h>

#include "framework/settings/SettingsHandler.h"
#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"

int SaveManager::GetLevel() {
    const int level = PlayerPrefs::GetInt(c_LevelSaveKey, 1);
    if (level >= 1) return level;
    // Levels count from 1; anything lower is a damaged save, put right once so that the warning is not repeated.
    Debug::LogWarning(fmt::format("Saved level {} is below 1: level 1 is played", level));
    // Writing 1 back means that a saved 0 warns on this read and the next one finds a valid level.
    PlayerPrefs::SetInt(c_LevelSaveKey, 1);
    return 1;
}

// Going through GetLevel repairs a damaged save first: -3 counts as 1 and becomes 2. At the
// largest int the level stays put instead of wrapping.
void SaveManager::LevelUp() { PlayerPrefs::SetInt(c_LevelSaveKey, Mathf::SaturatingAdd(GetLevel(), 1)); }

bool SaveManager::GetVibration() { return PlayerPrefs::GetInt(c_VibrationSaveKey, 1) != 0; }

void SaveManager::SetVibration(bool active) { PlayerPrefs::SetInt(c_VibrationSaveKey, active ? 1 : 0); }

int SaveManager::GetGameStep() { return PlayerPrefs::GetInt(c_GameStepSaveKey, 0); }

void SaveManager::SetGameStep(int value) { PlayerPrefs::SetInt(c_GameStepSaveKey, value); }

// The settings pop-up's switch and this setting must stay one key.
static_assert(std::string_view(QuilloPackages::Tech::SettingsMenu::HapticToggle::c_Key) ==
              SaveManager::c_VibrationSaveKey);

void SaveManager::MergeFormerHapticsKey() {
    constexpr const char* former = QuilloPackages::Tech::SettingsMenu::HapticToggle::c_FormerKey;
    if (!PlayerPrefs::HasKey(former)) return;
    SetVibration(GetVibration() && PlayerPrefs::GetInt(former, 1) != 0);
    // Left in place, a former key set to off would switch haptics off again at each launch,
    // whatever the player chose since.
    PlayerPrefs::DeleteKey(former);
}

void SaveManager::Awake() {
    MergeFormerHapticsKey();
    Haptics::SetActive(GetVibration());
}

REGISTER_COMPONENT(SaveManager)
