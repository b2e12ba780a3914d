#pragma once
#include <vector>

#include "framework/structure/SingletonMB.h"
#include "game/flow/GamePhase.h"
#include "platform/core/Archive.h"
#include "platform/core/Event.h"

class BoxCollider;
class ParticleSystem;
class PlayerController;

/// The finish line: stands on the course's end point, registers every racer that crosses it and plays the win
/// effects for the human racer (over the racer at its first coin zone, for the parachute variant).
class VictoryLine : public SingletonMB<VictoryLine> {
public:
    /// Length of the finish stretch in metres, counted from the line.
    static constexpr float c_Length = 750;
    static constexpr float c_Height = 100;

    /// The parachute variant plays its effects when the human racer reaches a coin zone, not at the line.
    bool m_IsParachute = false;
    /// Marker put on the course's end point; may be empty (the root is put there).
    Ref<Transform> m_Start;
    /// The win effects, played with their children.
    std::vector<Ref<ParticleSystem>> m_WinParticles;

    /// Below this much system memory (MB) an Android device gets at most c_LowMemoryParticleRate particles a second.
    static constexpr int c_LowMemoryLimit = 1100;
    static constexpr float c_LowMemoryParticleRate = 100;
    /// Height over the racer's body at which the parachute variant plays its effects.
    static constexpr float c_ParticlesHeightOverRacer = 5;
    /// Delay between a coin zone and the parachute variant's effects, in game seconds.
    static constexpr float c_ParticlesDelay = 0.5f;

    /// Moves the line so that its start marker lands on the position, and shows it.
    void PlaceAt(const Vector3& position);
    /// World z of the centre of the line's trigger: where the race is won.
    float GetZ() const;
    /// Seconds, within the physics step just simulated, since the entering collider's front crossed the line's
    /// near face at the racer's speed: racers that cross in one step are ranked by it.
    float SecondsSinceCrossing(const Collider& entering, const PlayerController& racer) const;

    /// The racer has crossed the line, secondsSinceCrossing ago within the physics step just simulated: outside
    /// the menu and the reset it is registered as finished, and the human racer gets the win effects.
    void Cross(PlayerController& racer, float secondsSinceCrossing);

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;
    void Visit(Archive& archive) override;

private:
    void OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase);
    void OnPlayerHitCurrencyZone(PlayerController* racer);
    void PlayWinParticles();
    Coroutine PlayWinParticlesLater();

    Ref<BoxCollider> m_BoxCollider;
    Ref<Transform> m_Transform;
    Subscription m_PhaseSubscription;
    Subscription m_CurrencySubscription;
};
