/*
 * Awake freezes the obstacles, and entering the GAME phase starts a coroutine that finds the racer
 * of this lane and follows it one physics step at a time. Once the racer's body passes the release
 * distance, the obstacles are unfrozen and, if a force is set, pushed. Without a racer or a
 * trigger point the coroutine ends and they stay frozen.
 */
#include "game/obstacles/FallingObstacleController.h"

#include <cmath>

#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void FallingObstacleController::Awake() {
    for (const Ref<Rigidbody>& body : m_Obstacles)
        if (body) body->SetIsKinematic(true);
    m_PhaseChanged =
        FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase next) { OnGamePhaseChanged(next); });
}

void FallingObstacleController::OnGamePhaseChanged(GamePhase newPhase) {
    if (newPhase == GamePhase::GAME && gameObject()->activeInHierarchy()) StartCoroutine(ReleaseCheck());
}

Transform* FallingObstacleController::GetLanePlayer() const {
    const PlayerManager* roster = PlayerManager::Instance();
    const Transform* trigger = m_TriggerPosition;
    if (!roster || !trigger) return nullptr;
    const PlayerController* nearest = nullptr;
    float nearestDistance = 0;
    for (const Ref<PlayerController>& player : roster->Players()) {
        if (!player) continue;
        // Only x counts, because the lanes lie side by side along it; on a tie the earlier racer
        // in the roster wins.
        float distance = std::abs(player->transform()->position().x - trigger->position().x);
        if (!nearest || distance < nearestDistance) {
            nearest = player;
            nearestDistance = distance;
        }
    }
    return nearest ? nearest->m_Body.get() : nullptr;
}

Coroutine FallingObstacleController::ReleaseCheck() {
    Ref<Transform> body = GetLanePlayer();
    if (!body || !m_TriggerPosition) {
        Debug::Log("Could not find player", this);
        co_return;
    }
    const Collider* bodyCollider = body->gameObject()->GetComponent<Collider>();
    // Half the collider's depth is taken off so that the racer's front starts the drop: a trigger
    // at z = 100 and a body 1 m deep give 99.5. Measured once, when the phase starts.
    float releaseZ = m_TriggerPosition->position().z - (bodyCollider ? bodyCollider->bounds().size().z / 2 : 0);
    // Deactivation stops this sequence, so the loop only runs while the controller is in the scene.
    while (true) {
        co_await NextFixedStep();
        // The racer may be destroyed during the wait.
        if (!body) co_return;
        if (body->position().z > releaseZ) break;
    }
    Release();
}

void FallingObstacleController::Release() {
    Vector3 direction = Quat::Euler(m_ForceDirAngles) * Vec3::forward;
    for (const Ref<Rigidbody>& body : m_Obstacles) {
        if (!body) continue;
        // Must come before the push, since a kinematic body takes no force.
        body->SetIsKinematic(false);
        if (Mathf::Approximately(m_ForceIntensity, 0)) continue;
        // An intensity of 10 with offsets from −2 to 2 pushes with 8 to 12.
        float strength = m_ForceIntensity + Random::Range(m_RandomOffset.x, m_RandomOffset.y);
        body->AddForce(direction * strength, ForceMode::Impulse);
    }
}

void FallingObstacleController::Visit(Archive& archive) {
    archive.Field("m_Obstacles", m_Obstacles);
    archive.Field("m_ForceDirAngles", m_ForceDirAngles);
    archive.Field("m_ForceIntensity", m_ForceIntensity);
    archive.Field("m_RandomOffset", m_RandomOffset);
    archive.Field("m_TriggerPosition", m_TriggerPosition);
}

REGISTER_COMPONENT(FallingObstacleController)
