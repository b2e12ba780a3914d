#pragma once
#include <string_view>

#include "framework/structure/SingletonMB.h"

/// The player's progress between launches: level, vibration (haptics) setting and elimination step, kept in the
/// preferences store. Every read goes to the store (no cache); the values need no instance, so they are static
/// and equally reachable through `Instance()`.
class SaveManager : public SingletonMB<SaveManager> {
public:
    static constexpr std::string_view c_LevelSaveKey = "Level";
    static constexpr std::string_view c_VibrationSaveKey = "Vibration";
    static constexpr std::string_view c_GameStepSaveKey = "GameStep";

    /// The level the player is on; 1 on a fresh install. A saved level below 1 reads as 1, once with a warning.
    static int GetLevel();
    /// Stores GetLevel() + 1.
    static void LevelUp();
    /// Whether haptic feedback plays; on for a fresh install.
    static bool GetVibration();
    /// Stores the setting; switching the haptics is the caller's business.
    static void SetVibration(bool active);
    /// Rounds already won in the running elimination race; 0 on a fresh install.
    static int GetGameStep();
    static void SetGameStep(int value);

    /// Older saves kept a second haptics switch, the settings pop-up's "HapticActive", which played nothing. It is
    /// one setting now, "Vibration"; a save that switched haptics off under either key keeps them off.
    static void MergeFormerHapticsKey();

    /// Merges the former haptics key, then switches the haptic feedback on or off from the saved setting.
    void Awake() override;
};
