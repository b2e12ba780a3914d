#pragma once
#include <vector>

#include "platform/haptics/HapticsBackend.h"

/// A backend that keeps a list of what it was asked to play, for tests and headless checks. It can
/// pretend to lack patterns or continuous haptics, to exercise the fallbacks.
class RecordingHaptics final : public HapticsBackend {
public:
    enum class Kind { Pattern, Continuous, Stop, Vibrate };
    struct Played {
        Kind kind;
        HapticType type = HapticType::Selection;           ///< for Pattern
        float intensity = 0, sharpness = 0, duration = 0;  ///< for Continuous
    };

    explicit RecordingHaptics(bool haptics = true, bool continuous = true)
        : m_Haptics(haptics), m_Continuous(continuous) {}

    /// Everything played so far, oldest first; borrowed, valid while the backend lives.
    const std::vector<Played>& played() const { return m_Played; }
    void Clear() { m_Played.clear(); }

    bool supportsHaptics() const override { return m_Haptics; }
    bool supportsContinuous() const override { return m_Continuous; }
    void Play(HapticType type) override { m_Played.push_back({Kind::Pattern, type}); }
    void PlayContinuous(float intensity, float sharpness, float duration) override {
        m_Played.push_back({Kind::Continuous, HapticType::Selection, intensity, sharpness, duration});
    }
    void Stop() override { m_Played.push_back({Kind::Stop}); }
    void Vibrate() override { m_Played.push_back({Kind::Vibrate}); }

private:
    bool m_Haptics;
    bool m_Continuous;
    std::vector<Played> m_Played;
};
