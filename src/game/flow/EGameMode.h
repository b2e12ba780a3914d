#pragma once
#include <cstdint>

/// The game modes.
enum class EGameMode : std::int32_t { SIMPLE_RACE = 0, ELIMINATION_RACE = 1, SOLO = 2 };
/// How a game mode ended for the player; NONE while it runs.
enum class EGameModeResult : std::int32_t { NONE = 0, VICTORY = 1, DEFEAT = 2 };
