#pragma once
#include <cstdint>
#include <optional>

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

    /// Seeds a whole run: InitState(seed), and every later Reseed derives from this seed.
    static void InitRunState(int seed);
    /// The seed the run was given, if any.
    static std::optional<int> RunSeed() { return s_RunSeed; }
    /// Starts a fresh sequence for the stretch of a run that salt names (a level, say): derived from the run's seed
    /// when it was given, so the run repeats bit for bit, else from the wall clock.
    static void Reseed(int salt);
    /// Forgets the run's seed and restarts the default sequence, as at start-up.
    static void Reset();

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

    static inline std::optional<int> s_RunSeed;
};
