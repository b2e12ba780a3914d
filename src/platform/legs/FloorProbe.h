#pragma once
#include <functional>
#include <optional>

#include "platform/math/Types.h"

/// The nearest floor a probe ray met.
struct FloorHit {
    /// World point where the ray met the floor.
    Vector3 point;
    /// Unit world normal of the floor there.
    Vector3 normal;
    /// Distance along the ray from its origin, in world units.
    float distance;
};

/// Casts one ray from `origin` along the unit `direction` for at most `maxDistance` against the layers
/// of `layerMask` and answers the nearest hit, if any. The leg stepper samples the floor only through
/// this, so it can walk on physics colliders in the game and on analytic floors in tests.
using FloorProbe = std::function<std::optional<FloorHit>(const Vector3& origin, const Vector3& direction,
                                                         float maxDistance, int layerMask)>;
