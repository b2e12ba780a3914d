#pragma once
#include <memory>

#include "platform/haptics/HapticType.h"
#include "platform/haptics/HapticsBackend.h"

/// Haptic feedback for the whole game, behind one global switch. Nothing plays while switched off.
/// The backend is the desktop one (a connected game controller's rumble) when the application has
/// a window, and none in headless runs; tests install their own.
class Haptics {
public:
    /// Plays a pattern. Where the device has no haptics, `vibrateWithoutHaptics` plays a plain
    /// vibration instead; otherwise nothing plays.
    static void Play(HapticType type, bool vibrateWithoutHaptics = false);
    /// Plays a continuous haptic: intensity and sharpness clamped to 0…1, duration in seconds.
    /// Where the device has no continuous haptics, `fallback` plays instead.
    static void PlayContinuous(float intensity, float sharpness, float duration,
                               HapticType fallback = HapticType::LightImpact);
    /// Stops any haptic playing, continuous ones included.
    static void Stop();
    /// The device's plain vibration.
    static void Vibrate();

    /// The global switch; switching off also stops what plays.
    static void SetActive(bool active);
    static bool active();

    /// Replaces the backend (null: back to the default, chosen again at the next use).
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    /// The backend in use, or null when haptics go nowhere.
    static HapticsBackend* backend();
};
