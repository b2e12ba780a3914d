#include "game/obstacles/BallPoolGenerator.h"

#include <cmath>
#include <numeric>

#include "game/flow/PlayerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace {
/// The leftmost of the four lanes lies beyond this x (lanes are 7 m apart, the human one at 0).
constexpr float c_LeftmostLaneX = -18;
/// Fixed-step time the balls fall and roll freely after they are made, so that the pool rests filled
/// (as the camera will see it) before it is put to sleep, s.
constexpr float c_SettleTime = 1.5f;
/// A racer this close to the pool's box (any axis, m) wakes it: more than a fast racer covers in the steps
/// before it can touch a ball, so no ball is still asleep when it is hit.
constexpr float c_WakeReach = 10;
}  // namespace

void BallPoolGenerator::KeepWallsOfOuterLanes() {
    // Lane copies are named after the human racer's lane with a "(Clone)" suffix.
    const Transform* lane = transform()->root();
    if (Collider* right = m_RightWall) right->SetEnabled(lane->gameObject()->name().find('(') == std::string::npos);
    if (Collider* left = m_LeftWall) left->SetEnabled(lane->position().x < c_LeftmostLaneX);
}

void BallPoolGenerator::Start() {
    KeepWallsOfOuterLanes();
    if (Camera* camera = Camera::main()) m_Camera = camera->transform();
    const Transform* area = m_SpawnArea;
    if (!area || m_BallPrefabs.empty() || m_Diameter <= 0) return;
    Vector3 size = area->localScale();
    int nx = int(std::floor(size.x / m_Diameter)), ny = int(std::floor(size.y / m_Diameter)),
        nz = int(std::floor(size.z / m_Diameter));
    int cells = std::max(0, nx * ny * nz);
    m_Indices.resize(size_t(cells));
    std::iota(m_Indices.begin(), m_Indices.end(), 0);
    Vector3 first =
        area->position() - 0.5f * m_Diameter * Vector3(float(nx), float(ny), float(nz)) + Vector3(m_Diameter / 2);
    for (int i = 0; i < m_Count; ++i) {
        if (m_Indices.empty()) {
            Debug::LogWarning("The ball pool's box has fewer cells than balls", this);
            break;
        }
        size_t drawn = size_t(Random::Range(0, int(m_Indices.size())));
        int k = m_Indices[drawn];
        m_Indices.erase(m_Indices.begin() + std::ptrdiff_t(drawn));
        int nxy = nx * ny;
        Vector3 cell(float((k % nxy) % nx), float((k % nxy) / nx), float(k / nxy));
        const Rigidbody* prefab = m_BallPrefabs[size_t(Random::Range(0, int(m_BallPrefabs.size())))];
        if (!prefab) continue;
        Transform* ball =
            Instantiate(prefab->gameObject(), first + m_Diameter * cell, Quat::identity, transform())->transform();
        ball->SetLocalScale(ball->localScale() * m_Diameter);
        m_Balls.emplace_back(ball);
    }
    m_SettleTimeLeft = c_SettleTime;
}

bool BallPoolGenerator::RacerWithinReach() const {
    const Transform* area = m_SpawnArea;
    const PlayerManager* roster = PlayerManager::Instance();
    if (!area || !roster) return false;
    Vector3 halfReach = 0.5f * area->lossyScale() + Vector3(c_WakeReach);
    Vector3 centre = area->position();
    for (const Ref<PlayerController>& racer : roster->Players()) {
        const Transform* body = racer ? racer->m_Body.get() : nullptr;
        if (!body) continue;
        Vector3 offset = body->position() - centre;
        if (std::abs(offset.x) <= halfReach.x && std::abs(offset.y) <= halfReach.y && std::abs(offset.z) <= halfReach.z)
            return true;
    }
    return false;
}

void BallPoolGenerator::SetBallsAsleep(bool asleep) {
    m_Dormant = asleep;
    for (const Ref<Transform>& ball : m_Balls) {
        Rigidbody* body = ball ? ball->gameObject()->GetComponent<Rigidbody>() : nullptr;
        if (!body) continue;
        if (asleep)
            body->Sleep();
        else
            body->WakeUp();
    }
}

// Steps, not frames, decide when the pool sleeps and wakes, so a seeded race is the same drawn and headless.
void BallPoolGenerator::FixedUpdate() {
    if (m_Woken || m_Balls.empty()) return;
    if (RacerWithinReach()) {
        m_Woken = true;
        if (m_Dormant) SetBallsAsleep(false);
        return;
    }
    if (m_Dormant) return;
    m_SettleTimeLeft -= Time::fixedDeltaTime();
    if (m_SettleTimeLeft <= 0) SetBallsAsleep(true);
}

void BallPoolGenerator::Update() {
    const Transform* camera = m_Camera;
    if (!camera) return;
    // World z: the camera sits at the origin of the rig that follows the race, so its own local z never
    // passes a pool.
    float cameraZ = camera->position().z;
    for (const Ref<Transform>& ball : m_Balls)
        if (ball && ball->gameObject()->activeSelf() && ball->position().z < cameraZ)
            ball->gameObject()->SetActive(false);
}

void BallPoolGenerator::Visit(Archive& archive) {
    archive.Field("m_Diameter", m_Diameter);
    archive.Field("m_Count", m_Count);
    archive.Field("m_SpawnArea", m_SpawnArea);
    archive.Field("m_LeftWall", m_LeftWall);
    archive.Field("m_RightWall", m_RightWall);
    archive.Field("m_BallPrefabs", m_BallPrefabs);
}

REGISTER_COMPONENT(BallPoolGenerator)
