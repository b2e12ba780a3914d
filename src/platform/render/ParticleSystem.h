#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Archive.h"
#include "platform/core/Gradient.h"
#include "platform/render/EffectQuads.h"
#include "platform/render/Renderer.h"

/// Where live particles are kept: moving with the system's object, or left behind in the world.
enum class ParticleSystemSimulationSpace { Local, World };
template <> struct EnumNames<ParticleSystemSimulationSpace> {
    static constexpr std::array<std::string_view, 2> names{"Local", "World"};
};

/// The volume particles start in: a cone opening along the object's +Z, or a ball flying outwards.
enum class ParticleSystemShapeType { Cone, Sphere };
template <> struct EnumNames<ParticleSystemShapeType> {
    static constexpr std::array<std::string_view, 2> names{"Cone", "Sphere"};
};

/// What Stop does with the particles already alive.
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

/// A group of particles emitted at once, `count` at `time` seconds into each cycle of the system,
/// repeated `cycles` times every `interval` seconds.
struct ParticleBurst {
    float time = 0.f;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
    void Visit(Archive& archive);
};

/// Start values and the life of each particle. Ranges are (min, max), picked uniformly per particle.
struct ParticleMainModule {
    /// Seconds of one cycle.
    float duration = 5.f;
    bool loop = true;
    /// Plays whenever the object becomes active.
    bool playOnAwake = true;
    Vector2 startLifetime{5.f, 5.f};
    /// Metres per second along the shape's direction.
    Vector2 startSpeed{5.f, 5.f};
    /// Metres across.
    Vector2 startSize{1.f, 1.f};
    Color startColor = Color::white;
    /// Multiples of the world's gravity (9.81 m/s² down).
    float gravityModifier = 0.f;
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    /// Tint over the particle's life 0…1 (white: none).
    Gradient colorOverLifetime;
    /// Size factor over the particle's life 0…1 (no keys: 1).
    AnimationCurve sizeOverLifetime;
    void Visit(Archive& archive);
};

/// How many particles are made.
struct ParticleEmissionModule {
    bool enabled = true;
    /// Particles per second while playing; may be changed at run time.
    float rateOverTime = 10.f;
    std::vector<ParticleBurst> bursts;
    void Visit(Archive& archive);
};

struct ParticleShapeModule {
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    /// Half-angle of the cone, degrees.
    float angle = 25.f;
    /// Radius of the cone's base or of the ball, metres.
    float radius = 1.f;
    void Visit(Archive& archive);
};

/// One live particle; the position is in world space or the system's local space (see simulationSpace).
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

/// Emits, moves and ages particles after LateUpdate (in headless runs too); the window draws them as
/// camera-facing squares with the first material (a Particle material, typically additive).
class ParticleSystem final : public Renderer {
public:
    void Visit(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    RendererKind kind() const override { return RendererKind::Particles; }
    Bounds bounds() const override;

    ParticleMainModule& main() { return m_Main; }
    const ParticleMainModule& main() const { return m_Main; }
    ParticleEmissionModule& emission() { return m_Emission; }
    const ParticleEmissionModule& emission() const { return m_Emission; }
    ParticleShapeModule& shape() { return m_Shape; }
    const ParticleShapeModule& shape() const { return m_Shape; }

    /// Starts a stopped system from the beginning of its cycle; a playing one carries on.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish their lives or, with StopEmittingAndClear, vanish.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Makes this many particles now, playing or not.
    void Emit(int count);

    /// Between Play and Stop (or the end of a one-shot cycle once its particles are gone).
    bool isPlaying() const { return m_Playing; }
    bool isEmitting() const;
    /// Playing or has live particles.
    bool IsAlive() const { return m_Playing || !m_Particles.empty(); }
    int particleCount() const { return int(m_Particles.size()); }
    const std::vector<Particle>& particles() const { return m_Particles; }
    /// Seconds into the current cycle.
    float time() const { return m_Time; }

    /// One step of the simulation; the render world calls it once per frame with the scaled frame time.
    void Simulate(float deltaTime);
    /// Appends a quad per live particle facing a camera with these world right and up directions, sized and
    /// coloured by the particle's age.
    void BuildQuads(const Vector3& cameraRight, const Vector3& cameraUp, EffectQuads& quads) const;

private:
    template <class F> void ForSelfAndChildren(bool withChildren, F&& action);
    void EmitBursts(float from, float to);
    void Spawn();
    float Pick(const Vector2& range);

    ParticleMainModule m_Main;
    ParticleEmissionModule m_Emission;
    ParticleShapeModule m_Shape;
    std::vector<Particle> m_Particles;
    // A generator of its own: effects must not move the game's seeded sequence.
    std::minstd_rand m_Random{12345u};
    float m_Time = 0;
    float m_EmitDebt = 0;
    bool m_Playing = false;
};
