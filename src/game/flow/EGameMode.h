#pragma once
#include <cstdint>

/// The game modes.
enum class EGameMode : std::int32_t { SIMPLE_RACE = 0, ELIMINATION_RACE = 1, SOLO = 2 };
