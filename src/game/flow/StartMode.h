#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Archive.h"

/// How a race starts: at once, or with the pinball launch.
enum class StartMode : std::int32_t { None = 0, Pinball = 1 };
template <> struct EnumNames<StartMode> { static constexpr std::array<std::string_view, 2> names{"None", "Pinball"}; };
