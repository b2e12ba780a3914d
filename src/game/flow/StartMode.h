#pragma once
#include <cstdint>

/// How a race starts: at once, or with the pinball launch.
enum class StartMode : std::int32_t { None = 0, Pinball = 1 };
