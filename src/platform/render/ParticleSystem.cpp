/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Play opens a cycle; each
 * Simulate then ages, moves and drops live particles before emitting new ones by rate and by
 * burst. Both kinds of emission, like a direct Emit, end in Spawn, which holds the cap and fills
 * in the start values. bounds and BuildQuads only read the particle list, converting local
 * positions to world space as they go.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"

REGISTER_COMPONENT(ParticleSystem)

void ParticleBurst::Visit(Archive& archive) {
    archive.Field("time", time);
    archive.Field("count", count);
    archive.Field("cycles", cycles);
    archive.Field("interval", interval);
}

void ParticleMainModule::Visit(Archive& archive) {
    archive.Field("duration", duration);
    archive.Field("loop", loop);
    archive.Field("playOnAwake", playOnAwake);
    archive.Field("startLifetime", startLifetime);
    archive.Field("startSpeed", startSpeed);
    archive.Field("startSize", startSize);
    archive.Field("startColor", startColor);
    archive.Field("gravityModifier", gravityModifier);
    archive.Field("maxParticles", maxParticles);
    archive.Field("simulationSpace", simulationSpace);
    archive.Field("colorOverLifetime", colorOverLifetime);
    archive.Field("sizeOverLifetime", sizeOverLifetime);
}

void ParticleEmissionModule::Visit(Archive& archive) {
    archive.Field("enabled", enabled);
    archive.Field("rateOverTime", rateOverTime);
    archive.Field("bursts", bursts);
}

void ParticleShapeModule::Visit(Archive& archive) {
    archive.Field("shapeType", shapeType);
    archive.Field("angle", angle);
    archive.Field("radius", radius);
}

// Only settings are visited; the clock, the emission remainder and the live particles are run
// state and stay out of the archive.
void ParticleSystem::Visit(Archive& archive) {
    Renderer::Visit(archive);
    archive.Field("main", m_Main);
    archive.Field("emission", m_Emission);
    archive.Field("shape", m_Shape);
}

// Plays this system alone, since each child with playOnAwake starts itself in its own OnEnable.
void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (m_Main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // Must be reset here, or Play would return early at the next OnEnable and the cycle would not
    // restart.
    m_Playing = false;
    m_Particles.clear();
}

// With children, this system is reached only through the list GetComponentsInChildren returns;
// there is no separate call for it.
template <class F> void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& action) {
    if (!withChildren) return action(*this);
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) action(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) {
        if (system.m_Playing) return;
        system.m_Playing = true;
        system.m_Time = 0;
        system.m_EmitDebt = 0;
        // Bursts at the very start of the cycle go out with the first step.
        system.EmitBursts(-1.f, 0.f);
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    ForSelfAndChildren(withChildren, [&](ParticleSystem& system) {
        system.m_Playing = false;
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) system.m_Particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system.m_Particles.clear(); });
}

bool ParticleSystem::isEmitting() const { return m_Playing && (m_Main.loop || m_Time < m_Main.duration); }

// Each call advances m_Random, even when both ends are equal, so adding or reordering draws in
// Spawn changes every particle that follows.
float ParticleSystem::Pick(const Vector2& range) {
    float t = std::uniform_real_distribution<float>(0.f, 1.f)(m_Random);
    return Mathf::LerpUnclamped(range.x, range.y, t);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // A full system drops the newcomer instead of replacing an older particle.
    if (int(m_Particles.size()) >= m_Main.maxParticles) return;
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    Vector3 origin, direction;
    if (m_Shape.shapeType == ParticleSystemShapeType::Cone) {
        float around = unit(m_Random) * 2.f * Mathf::c_PI;
        // The square root spreads points evenly over the disc's area; a plain uniform radius would
        // crowd them at the centre.
        float reach = std::sqrt(unit(m_Random));
        Vector2 onDisc(std::cos(around) * reach, std::sin(around) * reach);
        // onDisc lies in the unit disc, so it serves both as the scaled start point and as the
        // sideways lean. At the edge with angle 25 the lean is tan 25° ≈ 0.47 per unit forward,
        // exactly 25°. The clamp to 89 keeps the tangent finite.
        origin = Vector3(onDisc * m_Shape.radius, 0.f);
        // Particles leave the base's edge at the full cone angle, its centre straight ahead.
        float tilt = std::tan(Mathf::Clamp(m_Shape.angle, 0.f, 89.f) * Mathf::c_Deg2Rad);
        direction = glm::normalize(Vector3(onDisc * tilt, 1.f));
    } else {
        Vector3 random;
        // Draws from the cube −1…1 until the point falls inside the unit ball, which keeps
        // directions even instead of favouring the corners. Points almost at the centre are
        // redrawn because they cannot be normalized.
        do {
            random = Vector3(unit(m_Random), unit(m_Random), unit(m_Random)) * 2.f - 1.f;
        } while (glm::dot(random, random) > 1.f || glm::dot(random, random) < 1e-6f);
        direction = glm::normalize(random);
        origin = random * m_Shape.radius;
    }
    Particle particle;
    particle.position = origin;
    particle.velocity = direction * Pick(m_Main.startSpeed);
    // Converted once, at birth, so later movement of the object leaves these particles where they
    // are.
    if (m_Main.simulationSpace == ParticleSystemSimulationSpace::World) {
        particle.position = transform()->TransformPoint(origin);
        particle.velocity = transform()->TransformDirection(particle.velocity);
    }
    // Kept above zero because BuildQuads divides age by lifetime.
    particle.lifetime = std::max(Pick(m_Main.startLifetime), 1e-3f);
    particle.size = Pick(m_Main.startSize);
    particle.color = m_Main.startColor;
    m_Particles.push_back(particle);
}

// Emits the bursts due after `from` and up to and including `to`, so back-to-back steps neither
// repeat nor miss one. A burst at 1 with 3 cycles every 0.5 is due at 1, 1.5 and 2; cycles below 1
// count as one.
void ParticleSystem::EmitBursts(float from, float to) {
    if (!m_Emission.enabled) return;
    for (const ParticleBurst& burst : m_Emission.bursts)
        for (int cycle = 0; cycle < std::max(burst.cycles, 1); ++cycle) {
            float at = burst.time + float(cycle) * burst.interval;
            if (at > from && at <= to) Emit(burst.count);
        }
}

void ParticleSystem::Simulate(float deltaTime) {
    // Age and move what is alive first, so particles born this step start fresh.
    Vector3 gravity = Physics::gravity() * m_Main.gravityModifier;
    // Local particles store velocity in the object's axes, so gravity is turned into them at each
    // step and still pulls the right way after the object rotates.
    if (m_Main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform()->InverseTransformDirection(gravity);
    for (Particle& particle : m_Particles) {
        particle.age += deltaTime;
        particle.velocity += gravity * deltaTime;
        particle.position += particle.velocity * deltaTime;
    }
    // Runs whether or not the system is playing, so particles left after Stop still finish their
    // lives.
    std::erase_if(m_Particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    if (m_Playing && deltaTime > 0.f) {
        // The floor also guarantees that the loop below ends, as it subtracts the duration on each
        // pass.
        float duration = std::max(m_Main.duration, 1e-3f);
        float from = m_Time, to = m_Time + deltaTime;
        if (isEmitting() && m_Emission.enabled) {
            // A one-shot system earns particles only for the part of the step before its end.
            float active = m_Main.loop ? deltaTime : std::max(0.f, std::min(to, duration) - from);
            m_EmitDebt += m_Emission.rateOverTime * active;
            // Whole particles go out and the fraction carries over: at 10 per second and 0.016 s
            // steps the debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps
            // 0.12.
            int count = int(m_EmitDebt);
            m_EmitDebt -= float(count);
            Emit(count);
        }
        // With duration 5, a step from 4.9 to 5.2 emits bursts in (4.9, 5], wraps, then emits
        // those from 0 to 0.2. A step longer than the cycle wraps several times.
        while (true) {
            EmitBursts(from, std::min(to, duration));
            if (to < duration || !m_Main.loop) break;
            // A looping system starts its next cycle (and its bursts) where the last one ended.
            from = -1e-6f;
            to -= duration;
        }
        m_Time = m_Main.loop ? to : std::min(to, duration);
        // A one-shot system counts as playing until its last particle dies, so Play has no effect
        // on it before then.
        if (!m_Main.loop && m_Time >= duration && m_Particles.empty()) m_Playing = false;
    }
}

Bounds ParticleSystem::bounds() const {
    Vector3 origin = transform()->position();
    if (m_Particles.empty()) return Bounds(origin, Vector3(2 * m_Shape.radius));
    bool local = m_Main.simulationSpace == ParticleSystemSimulationSpace::Local;
    // Starts from a real particle, so the box does not stretch to take in the world origin.
    Bounds box{local ? transform()->TransformPoint(m_Particles[0].position) : m_Particles[0].position, {}};
    float largest = 0;
    for (const Particle& particle : m_Particles) {
        box.Encapsulate(local ? transform()->TransformPoint(particle.position) : particle.position);
        largest = std::max(largest, particle.size);
    }
    box.extents += Vector3(largest * 0.5f);
    return box;
}

void ParticleSystem::BuildQuads(const Vector3& cameraRight, const Vector3& cameraUp, EffectQuads& quads) const {
    const bool local = m_Main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const AnimationCurve& sizeCurve = m_Main.sizeOverLifetime;
    for (const Particle& particle : m_Particles) {
        // Stays below 1 after a step, since Simulate removes particles whose age has reached their
        // lifetime.
        const float life = particle.age / particle.lifetime;
        const float scale = sizeCurve.length() ? sizeCurve.Evaluate(life) : 1.f;
        // Half the side, as corners are offset both ways from the centre: size 2 with a curve
        // factor of 0.5 gives 0.5, a square 1 m across.
        const float half = particle.size * scale * 0.5f;
        const Color color = particle.color * m_Main.colorOverLifetime.Evaluate(life);
        const Vector3 centre = local ? transform()->TransformPoint(particle.position) : particle.position;
        const Vector3 r = cameraRight * half, u = cameraUp * half;
        quads.Add(centre - r - u, centre + r - u, centre + r + u, centre - r + u, color, color, 0.f, 1.f);
    }
}
