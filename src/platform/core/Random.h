#pragma once
#include <cstdint>

#include "platform/math/Types.h"

/// The one generator behind all game randomness, so that a seed reproduces a run. An xorshift128 of our own rather
/// than a std:: distribution, whose output differs between standard libraries: a seed draws the same sequence on
/// every build. Until InitState is called it is seeded as by InitState(0). Main thread only.
class Random {
public:
    /// The whole generator state; save it to replay a stretch of draws.
    struct State {
        std::uint32_t s0, s1, s2, s3;
        bool operator==(const State&) const = default;
    };

    Random() = delete;

    /// Restarts the sequence from seed; equal seeds give equal sequences.
    static void InitState(int seed);
    /// The current state, for SetState.
    static State state();
    /// Continues from a state taken with state().
    static void SetState(const State& state);

    /// Uniform in [min(a, b), max(a, b)], both ends included; a when a == b.
    static float Range(float a, float b);
    /// Uniform in [a, b) for a < b; a when a == b; for b < a, uniform in [b + 1, a] (the bounds swap roles).
    static int Range(int a, int b);
    /// Uniform in [0, 1], both ends included.
    static float value();
    /// Uniform point in the disc of radius 1 (boundary included).
    static Vector2 insideUnitCircle();
    /// Uniform point in the ball of radius 1 (boundary included).
    static Vector3 insideUnitSphere();
    /// Uniform direction: a point on the sphere of radius 1.
    static Vector3 onUnitSphere();
    /// Uniformly distributed rotation.
    static Quaternion rotation();

private:
    static std::uint32_t Next();
};
