#pragma once
#include "platform/haptics/HapticType.h"

/// A device that plays haptics. Haptics decides what to play (switch, fallbacks, argument checks);
/// a backend only plays it.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    /// Can play the patterns; without them a pattern may fall back to a plain vibration.
    virtual bool supportsHaptics() const = 0;
    /// Can play continuous haptics; without them a fallback pattern plays instead.
    virtual bool supportsContinuous() const = 0;
    /// type is always one of the named patterns.
    virtual void Play(HapticType type) = 0;
    /// intensity and sharpness in 0…1, duration in seconds (≥ 0).
    virtual void PlayContinuous(float intensity, float sharpness, float duration) = 0;
    /// Stops whatever plays.
    virtual void Stop() = 0;
    /// The device's plain vibration.
    virtual void Vibrate() = 0;
};
