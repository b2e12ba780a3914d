#pragma once
#include <functional>

/// Process-wide state outlives every Engine: the asset cache, the preferences, the data folder, the publisher's
/// back-end, the game's static switches and events. Each owner registers here how to bring its state back to that
/// of a fresh start, and ResetAll runs them, so that a test or a second run in the same process starts clean.
/// Call ResetAll only while no Engine exists, once whatever must be kept has been saved.
namespace ProcessReset {
/// Layers reset from the top down, so that a game reset may still use the layers below it.
enum class Layer { Platform, Publisher, Framework, Game };

/// Registers a reset; returns true, so that a namespace-scope constant can register at start-up.
bool Register(Layer layer, std::function<void()> reset);

/// Registers a variable to be set back to the value it has now; registered at start-up, that is its initial value.
template <class T> bool RegisterValue(Layer layer, T& variable) {
    return Register(layer, [&variable, initial = variable] { variable = initial; });
}

/// Runs every registered reset, the game's first and the platform's last.
void ResetAll();
}  // namespace ProcessReset
