#include "platform/haptics/ControllerRumble.h"

#include <SDL.h>

#include <array>
#include <string>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/window/SdlLibrary.h"

namespace {
/// A pattern as one pulse of the two motors: the low-frequency (heavy) one, the high-frequency
/// (sharp) one, and how long.
struct Pulse {
    float low;
    float high;
    float seconds;
};

constexpr std::array<Pulse, 9> c_Pulses{{
    {0.00f, 0.25f, 0.02f},  // Selection: the lightest tick
    {0.30f, 0.60f, 0.12f},  // Success
    {0.50f, 0.50f, 0.15f},  // Warning
    {0.70f, 0.40f, 0.25f},  // Failure
    {0.20f, 0.30f, 0.04f},  // LightImpact
    {0.45f, 0.45f, 0.06f},  // MediumImpact
    {0.80f, 0.60f, 0.08f},  // HeavyImpact
    {0.30f, 0.90f, 0.03f},  // RigidImpact: short and sharp
    {0.50f, 0.10f, 0.08f},  // SoftImpact: round and dull
}};
// What a phone's plain vibration feels like.
constexpr Pulse c_Vibration{1.0f, 1.0f, 0.4f};
}  // namespace

ControllerRumble::~ControllerRumble() {
    if (m_Controller) SDL_GameControllerClose(m_Controller);
    if (m_Started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_GameController* ControllerRumble::Controller() {
    if (m_Unavailable) return nullptr;
    if (!m_Started) {
        std::string error;
        if (!SdlLibrary::Load(error) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            m_Unavailable = true;
            Debug::Log(fmt::format("Haptics: no game controller support, haptics stay off ({})",
                                   error.empty() ? SDL_GetError() : error));
            return nullptr;
        }
        m_Started = true;
    }
    if (m_Controller && !SDL_GameControllerGetAttached(m_Controller)) {
        SDL_GameControllerClose(m_Controller);
        m_Controller = nullptr;
    }
    for (int i = 0; !m_Controller && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) m_Controller = SDL_GameControllerOpen(i);
    return m_Controller;
}

bool ControllerRumble::hasController() { return Controller() != nullptr; }

void ControllerRumble::Rumble(float low, float high, float seconds) {
    SDL_GameController* controller = Controller();
    if (!controller) return;
    auto strength = [](float amount) { return Uint16(Mathf::Clamp01(amount) * 0xFFFF); };
    // A controller without rumble refuses; there is nothing else to play on.
    SDL_GameControllerRumble(controller, strength(low), strength(high), Uint32(seconds * 1000));
}

void ControllerRumble::Play(HapticType type) {
    const Pulse& pulse = c_Pulses[size_t(type)];
    Rumble(pulse.low, pulse.high, pulse.seconds);
}

void ControllerRumble::PlayContinuous(float intensity, float sharpness, float duration) {
    Rumble(intensity * (1 - sharpness), intensity * sharpness, duration);
}

void ControllerRumble::Stop() {
    if (m_Controller) SDL_GameControllerRumble(m_Controller, 0, 0, 0);
}

void ControllerRumble::Vibrate() { Rumble(c_Vibration.low, c_Vibration.high, c_Vibration.seconds); }
