/*
 * Passes haptic requests to one process-wide backend, after checking the arguments and the global
 * switch. The backend is picked when first needed: a ControllerRumble if the application has a
 * window, none otherwise, unless SetBackend has installed one before. A bad pattern number or
 * duration is logged and plays nothing, while a missing backend drops the request silently.
 */
#include "platform/haptics/Haptics.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/haptics/ControllerRumble.h"
#include "platform/math/Mathf.h"

namespace {
struct State {
    std::unique_ptr<HapticsBackend> backend;
    // Tells "not picked yet" from "picked, and there is none", since backend is null in both
    // cases.
    bool chosen = false;
    bool active = true;
};

State& TheState() {
    static State state;
    return state;
}

// Patterns often come from data as plain numbers; one that names no pattern is refused.
bool Known(HapticType type, const char* caller) {
    int value = int(type);
    if (value >= 0 && value < int(EnumNames<HapticType>::names.size())) return true;
    Debug::LogError(fmt::format("{}: no haptic pattern has the number {}", caller, value));
    return false;
}

HapticsBackend* Backend() {
    State& state = TheState();
    if (!state.chosen) {
        state.chosen = true;
        if (Application::hasWindow()) state.backend = std::make_unique<ControllerRumble>();
    }
    return state.backend.get();
}
}  // namespace

void Haptics::Play(HapticType type, bool vibrateWithoutHaptics) {
    if (!Known(type, "Haptics::Play")) return;
    HapticsBackend* device = TheState().active ? Backend() : nullptr;
    if (!device) return;
    if (device->supportsHaptics())
        device->Play(type);
    else if (vibrateWithoutHaptics)
        device->Vibrate();
}

void Haptics::PlayContinuous(float intensity, float sharpness, float duration, HapticType fallback) {
    // The negated comparison also refuses NaN, which a plain duration < 0 would let through;
    // infinity needs the second test.
    if (!(duration >= 0) || !std::isfinite(duration)) {
        Debug::LogError(
            fmt::format("Haptics::PlayContinuous: duration must be a number of seconds ≥ 0, got {}", duration));
        return;
    }
    if (!Known(fallback, "Haptics::PlayContinuous")) return;
    HapticsBackend* device = TheState().active ? Backend() : nullptr;
    if (!device) return;
    if (device->supportsContinuous())
        device->PlayContinuous(Mathf::Clamp01(intensity), Mathf::Clamp01(sharpness), duration);
    else if (device->supportsHaptics())
        device->Play(fallback);
}

void Haptics::Stop() {
    // Reads the state instead of calling Backend(), so that stopping does not create a backend.
    if (HapticsBackend* device = TheState().chosen ? TheState().backend.get() : nullptr) device->Stop();
}

void Haptics::Vibrate() {
    if (HapticsBackend* device = TheState().active ? Backend() : nullptr) device->Vibrate();
}

void Haptics::SetActive(bool active) {
    if (!active) Stop();
    TheState().active = active;
}

bool Haptics::active() { return TheState().active; }

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    State& state = TheState();
    // Must be set before the move empties the argument. A null backend clears it, so Backend()
    // picks the default again.
    state.chosen = backend != nullptr;
    state.backend = std::move(backend);
}

HapticsBackend* Haptics::backend() { return Backend(); }
