#include "game/flow/SaveManager.h"

#include "platform/haptics/Haptics.h"
#include "platform/prefs/PlayerPrefs.h"

int SaveManager::GetLevel() { return PlayerPrefs::GetInt(c_LevelSaveKey, 1); }

void SaveManager::LevelUp() { PlayerPrefs::SetInt(c_LevelSaveKey, GetLevel() + 1); }

bool SaveManager::GetVibration() { return PlayerPrefs::GetInt(c_VibrationSaveKey, 1) != 0; }

void SaveManager::SetVibration(bool active) { PlayerPrefs::SetInt(c_VibrationSaveKey, active ? 1 : 0); }

int SaveManager::GetGameStep() { return PlayerPrefs::GetInt(c_GameStepSaveKey, 0); }

void SaveManager::SetGameStep(int value) { PlayerPrefs::SetInt(c_GameStepSaveKey, value); }

void SaveManager::Awake() { Haptics::SetActive(GetVibration()); }

REGISTER_COMPONENT(SaveManager)
