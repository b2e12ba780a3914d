#pragma once
#include "platform/haptics/HapticsBackend.h"

typedef struct _SDL_GameController SDL_GameController;

/// The desktop backend: plays haptics as rumble on the first connected game controller, and nothing
/// at all without one. SDL's game-controller support is started at the first haptic, only if
/// available; a controller plugged in later is found at the next haptic (the window's event loop
/// keeps SDL's device list current).
class ControllerRumble final : public HapticsBackend {
public:
    ControllerRumble() = default;
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    /// A controller is connected and open.
    bool hasController();

    bool supportsHaptics() const override { return true; }
    bool supportsContinuous() const override { return true; }
    void Play(HapticType type) override;
    void PlayContinuous(float intensity, float sharpness, float duration) override;
    void Stop() override;
    void Vibrate() override;

private:
    SDL_GameController* Controller();
    void Rumble(float low, float high, float seconds);

    SDL_GameController* m_Controller = nullptr;
    bool m_Started = false;
    bool m_Unavailable = false;
};
