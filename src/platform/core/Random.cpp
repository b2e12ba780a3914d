#include "platform/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/ProcessReset.h"
#include "platform/math/Mathf.h"

namespace {
[[maybe_unused]] const bool c_GeneratorReset = ProcessReset::Register(ProcessReset::Layer::Platform, &Random::Reset);
}  // namespace

namespace {

// Spreads a seed over all 128 bits. Consecutive seeds (0, 1, 2, …) must not give similar first draws, which
// xorshift alone would; splitmix64 is a bijection, so its two outputs differ and the state is never all zero.
constexpr Random::State SeedState(int seed) {
    std::uint64_t x = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed));
    auto next = [&x] {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    const std::uint64_t first = next();
    const std::uint64_t second = next();
    return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(first >> 32),
            static_cast<std::uint32_t>(second), static_cast<std::uint32_t>(second >> 32)};
}

// Constant-initialised, so that code running during static initialisation already sees the default sequence.
constinit Random::State s_State = SeedState(0);

constexpr float c_TwoPi = 2.0f * Mathf::c_PI;

}  // namespace

void Random::InitState(int seed) { s_State = SeedState(seed); }

Random::State Random::state() { return s_State; }

void Random::SetState(const State& state) { s_State = state; }

void Random::InitRunState(int seed) {
    s_RunSeed = seed;
    InitState(seed);
}

void Random::Reseed(int salt) {
    if (!s_RunSeed) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        InitState(int(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
        return;
    }
    // An odd multiplier keeps distinct (seed, salt) pairs apart; SeedState spreads the result over the state.
    const std::uint32_t mixed = static_cast<std::uint32_t>(*s_RunSeed) * 0x9E3779B1u ^ static_cast<std::uint32_t>(salt);
    InitState(static_cast<int>(mixed));
}

void Random::Reset() {
    s_RunSeed.reset();
    s_State = SeedState(0);
}

std::uint32_t Random::Next() {
    // Marsaglia's xorshift128.
    std::uint32_t t = s_State.s0 ^ (s_State.s0 << 11);
    s_State.s0 = s_State.s1;
    s_State.s1 = s_State.s2;
    s_State.s2 = s_State.s3;
    s_State.s3 = s_State.s3 ^ (s_State.s3 >> 19) ^ t ^ (t >> 8);
    return s_State.s3;
}

float Random::value() {
    // 23 random bits over 2^23 − 1 hit 0 and 1 exactly, in evenly spaced steps.
    return static_cast<float>(Next() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float a, float b) {
    // Double keeps b − a finite for the widest floats; the clamp absorbs the last rounding at the ends.
    const double result = a + (static_cast<double>(b) - a) * value();
    return Mathf::Clamp(static_cast<float>(result), std::min(a, b), std::max(a, b));
}

int Random::Range(int a, int b) {
    if (a == b) return a;
    const std::int64_t low = a < b ? a : static_cast<std::int64_t>(b) + 1;
    const std::uint32_t span =
        static_cast<std::uint32_t>(a < b ? static_cast<std::int64_t>(b) - a : static_cast<std::int64_t>(a) - b);
    // Lemire's multiply-and-reject: unbiased for every span, usually without a division.
    std::uint64_t product = static_cast<std::uint64_t>(Next()) * span;
    if (static_cast<std::uint32_t>(product) < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (static_cast<std::uint32_t>(product) < threshold) product = static_cast<std::uint64_t>(Next()) * span;
    }
    return static_cast<int>(low + static_cast<std::int64_t>(product >> 32));
}

Vector2 Random::insideUnitCircle() {
    // Polar form: exactly two draws per point, no rejection loop, so the cost of a call is fixed.
    const float radius = std::sqrt(value());
    const float angle = value() * c_TwoPi;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::onUnitSphere() {
    const float z = value() * 2.0f - 1.0f;
    const float angle = value() * c_TwoPi;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() {
    const Vector3 direction = onUnitSphere();
    return direction * std::cbrt(value());
}

Quaternion Random::rotation() {
    // Shoemake's method: uniform over rotations, not merely over Euler angles.
    const float u1 = value();
    const float u2 = value() * c_TwoPi;
    const float u3 = value() * c_TwoPi;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return glm::normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}
