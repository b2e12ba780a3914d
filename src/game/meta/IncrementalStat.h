#pragma once
#include "platform/core/AnimationCurve.h"
#include "platform/math/Types.h"

class Archive;

/// One upgrade effect over the upgrade's levels: a value at level 0 and one at the last level.
struct IncrementalStat {
    /// The level at which the second value is reached.
    int m_MaxLevel = 1;
    /// Value at level 0 (x) and at m_MaxLevel (y).
    Vector2 m_MinMaxValues{1, 1};
    /// How the effect is meant to evolve, for the upgrade screens; the value itself is linear.
    AnimationCurve m_EvolutionCurve;

    /// Linear from the first value to the second by level / m_MaxLevel, held at both ends; the second
    /// value when m_MaxLevel is not positive.
    float GetValue(int level) const;

    void Visit(Archive& archive);
};
