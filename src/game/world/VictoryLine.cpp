/*
 * Detects racers passing the finish trigger, reports them to the roster and plays the win
 * particles. The line stays inactive until it is placed, and RESET switches it off again. A
 * trigger entry is turned into an estimate of how long ago the crossing happened, which goes to
 * the roster together with the racer. An ordinary line plays the particles at once for the human,
 * while a parachute line waits for the coin zone event, because the emission rate comes from the
 * coins won.
 */
#include "game/world/VictoryLine.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/racers/PlayerController.h"
#include "game/world/FinishZoneCurrency.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

void VictoryLine::Awake() {
    m_BoxCollider = GetComponent<BoxCollider>();
    m_Transform = transform();
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase oldPhase, GamePhase newPhase) { OnGamePhaseChanged(oldPhase, newPhase); });
    gameObject()->SetActive(false);
    if (m_IsParachute)
        m_CurrencySubscription = FinishZoneCurrency::onPlayerHitCurrencyZone.Subscribe(
            [this](PlayerController* racer) { OnPlayerHitCurrencyZone(racer); });
}

void VictoryLine::OnGamePhaseChanged(GamePhase, GamePhase newPhase) {
    if (newPhase == GamePhase::RESET) gameObject()->SetActive(false);
}

void VictoryLine::PlaceAt(const Vector3& position) {
    Transform* line = m_Transform ? m_Transform.get() : transform();
    // Subtracting the start's offset within the line puts the start, not the pivot, on the target:
    // with the start at local z 2 and a target z of 100, the pivot goes to 98. The local offset is
    // used in world axes, which fits a line without rotation or scaling.
    if (const Transform* start = m_Start)
        line->SetPosition(position - line->InverseTransformPoint(start->position()));
    else
        line->SetPosition(position);
    gameObject()->SetActive(true);
}

float VictoryLine::SecondsSinceCrossing(const Collider& entering, const PlayerController& racer) const {
    const BoxCollider* box = m_BoxCollider;
    const Rigidbody* body = racer.m_RB;
    const float speed = body ? body->velocity().z : 0.0f;
    if (!box || speed <= 0) return 0;
    // Distance the collider's front has gone beyond the trigger's near face. At 10 m/s, 0.1 m past
    // gives 0.01 s; the clamp keeps the result within one physics step, and the check above avoids
    // dividing by zero.
    const float past = entering.bounds().max().z - box->bounds().min().z;
    return Mathf::Clamp(past / speed, 0.0f, Time::fixedDeltaTime());
}

float VictoryLine::GetZ() const {
    const BoxCollider* box = m_BoxCollider;
    if (!box) return transform()->position().z;
    return box->transform()->TransformPoint(box->center()).z;
}

void VictoryLine::OnTriggerEnter(Collider* other) {
    if (PlayerController* racer = other->gameObject()->GetComponentInParent<PlayerController>())
        Cross(*racer, SecondsSinceCrossing(*other, *racer));
}

void VictoryLine::Cross(PlayerController& racer, float secondsSinceCrossing) {
    const FSMManager* flow = FSMManager::Instance();
    // Without a flow manager the phase counts as MAIN_MENU, so nothing is registered, yet the
    // racer is still flagged as having crossed.
    const GamePhase phase = flow ? flow->CurrentPhase() : GamePhase::MAIN_MENU;
    if (phase != GamePhase::MAIN_MENU && phase != GamePhase::RESET) {
        if (PlayerManager* roster = PlayerManager::Instance())
            roster->RegisterFinishedPlayer(&racer, secondsSinceCrossing);
        if (racer.IsHuman() && !m_IsParachute) PlayWinParticles();
    }
    racer.HasCrossedFinishLine = true;
}

void VictoryLine::OnPlayerHitCurrencyZone(PlayerController* racer) {
    if (!racer->IsHuman() || racer->EndZoneCoins <= 0) return;
    // The body is preferred because it travels down the course while the racer's root stays at the
    // start.
    const Transform* body = racer->m_Body ? racer->m_Body.get() : racer->transform();
    const bool lowMemory = Application::platform() == "android" && Application::systemMemorySize() < c_LowMemoryLimit;
    for (const Ref<ParticleSystem>& effect : m_WinParticles) {
        ParticleSystem* particles = effect;
        if (!particles) continue;
        particles->transform()->SetPosition(body->position() + Vector3(0, c_ParticlesHeightOverRacer, 0));
        float rate = float(racer->EndZoneCoins);
        if (lowMemory) {
            // The cap only lowers the rate; a smaller coin count passes through unchanged.
            rate = std::min(rate, c_LowMemoryParticleRate);
            Debug::LogError(
                fmt::format("Limiting particles amount. System memory {0}", Application::systemMemorySize()),
                particles);
        }
        particles->emission().rateOverTime = rate;
    }
    StartCoroutine(PlayWinParticlesLater());
}

Coroutine VictoryLine::PlayWinParticlesLater() {
    co_await WaitForSeconds{c_ParticlesDelay};
    PlayWinParticles();
}

void VictoryLine::PlayWinParticles() {
    for (const Ref<ParticleSystem>& effect : m_WinParticles)
        if (ParticleSystem* particles = effect) particles->Play(true);
}

void VictoryLine::Visit(Archive& archive) {
    archive.Field("m_IsParachute", m_IsParachute);
    archive.Field("m_Start", m_Start);
    archive.Field("m_WinParticles", m_WinParticles);
}

REGISTER_COMPONENT(VictoryLine)
