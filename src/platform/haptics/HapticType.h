#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Archive.h"

/// The one-shot haptic patterns. Data assets store them by these numbers or by name.
enum class HapticType : std::int8_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

template <> struct EnumNames<HapticType> {
    static constexpr std::array<std::string_view, 9> names{"Selection",   "Success",     "Warning",
                                                           "Failure",     "LightImpact", "MediumImpact",
                                                           "HeavyImpact", "RigidImpact", "SoftImpact"};
};
