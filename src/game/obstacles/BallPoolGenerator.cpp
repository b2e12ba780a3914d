#include "game/obstacles/BallPoolGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "game/flow/PlayerManager.h"
#include "platform/core/Engine.h"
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
/// Fixed-step time the pile has to settle after the balls are made (each parks as it comes to rest), so that
/// the pool rests filled, as the camera will see it, before it may go dormant, s.
constexpr float c_SettleTime = 1.5f;
/// A racer this close to the pool's box (m, along the course and in height) wakes its row: more than a fast
/// racer covers in the steps before it can touch a ball.
constexpr float c_WakeReach = 10;
/// A racer's body frees a ball before it can touch it: when the gap between them (m) is under this, widened by
/// what the racer covers in two steps.
constexpr float c_FreeGap = 0.5f;
/// The farthest a racer is looked for around the pool's box (m): a gap at any racer's speed.
constexpr float c_FreeReach = 3;
/// A free ball slower than this (m/s, and rad/s for its spin) for c_RestSteps fixed steps is parked again.
constexpr float c_RestSpeed = 0.2f;
constexpr int c_RestSteps = 10;
/// A rolling ball frees the parked balls within this gap of its surface (m), widened by what it covers in two
/// steps, so that a push passes along the pile as it would through sleeping bodies.
constexpr float c_TouchGap = 0.2f;
/// A ball whose centre lies higher than this share of the way between two touching balls rests on the other.
constexpr float c_RestingOnCosine = 0.3f;
/// Balls move less than this in a step (m): the backmost ball's z, taken at the last fixed step, bounds where
/// any ball can be now.
constexpr float c_StepTravel = 1;
}  // namespace

void BallPoolGenerator::KeepWallsOfOuterLanes() {
    // Lane copies are named after the human racer's lane with a "(Clone)" suffix.
    const Transform* lane = transform()->root();
    if (Collider* right = m_RightWall) right->SetEnabled(lane->gameObject()->name().find('(') == std::string::npos);
    // With lanes at x = 0, −7, −14 and −21, only the last passes the −18 limit.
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
        m_States.emplace_back();
    }
    m_SettleTimeLeft = c_SettleTime;
    m_BackmostZ = BackmostBallZ();
}

bool BallPoolGenerator::RacerWithinReach() const {
    const Transform* area = m_SpawnArea;
    const PlayerManager* roster = PlayerManager::Instance();
    if (!area || !roster) return false;
    // Across lanes the pits meet and balls roll from one pool into the next, so a racer in any lane wakes the
    // whole row: a dormant ball is not there for a woken one to land on.
    Vector3 halfReach = 0.5f * area->lossyScale() + Vector3(c_WakeReach);
    Vector3 centre = area->position();
    for (const Ref<PlayerController>& racer : roster->Players()) {
        const Transform* body = racer ? racer->m_Body.get() : nullptr;
        if (!body) continue;
        Vector3 offset = body->position() - centre;
        if (std::abs(offset.y) <= halfReach.y && std::abs(offset.z) <= halfReach.z) return true;
    }
    return false;
}

void BallPoolGenerator::Sleep() {
    m_Phase = Phase::Dormant;
    // Every ball is parked, and its collider leaves the world too.
    for (size_t i = 0; i < m_Balls.size(); ++i) {
        if (!m_Balls[i]) continue;
        if (Collider* collider = m_Balls[i]->gameObject()->GetComponent<Collider>()) collider->SetEnabled(false);
        if (m_States[i].free) Park(i);
    }
    m_BackmostZ = BackmostBallZ();
}

void BallPoolGenerator::Wake() {
    // Every ball comes back parked; the racers' approach frees the ones they reach.
    for (const Ref<Transform>& ball : m_Balls)
        if (ball)
            if (Collider* collider = ball->gameObject()->GetComponent<Collider>()) collider->SetEnabled(true);
    m_Phase = Phase::Awake;
}

void BallPoolGenerator::FindRow() {
    const Transform* area = m_SpawnArea;
    if (!area) return;
    Vector3 centre = area->position(), half = 0.5f * area->lossyScale() + Vector3(m_Diameter + c_TouchGap);
    for (BallPoolGenerator* pool : FindObjectsOfType<BallPoolGenerator>()) {
        const Transform* other = pool->m_SpawnArea;
        if (!other) continue;
        Vector3 gap = glm::abs(other->position() - centre) - half - 0.5f * other->lossyScale();
        if (gap.x <= 0 && gap.y <= 0 && gap.z <= 0) m_Row.emplace_back(pool);
    }
}

void BallPoolGenerator::Free(size_t ball) {
    if (m_States[ball].free) return;
    m_States[ball].free = true;
    m_States[ball].restSteps = 0;
    --m_ParkedCount;
    if (Rigidbody* body = m_Balls[ball]->gameObject()->GetComponent<Rigidbody>()) body->SetEnabled(true);
}

void BallPoolGenerator::Park(size_t ball) {
    m_States[ball] = {false, 0, m_Balls[ball]->position()};
    NoteParked(m_States[ball].parkedAt);
    if (Rigidbody* body = m_Balls[ball]->gameObject()->GetComponent<Rigidbody>()) {
        // Its collider stays, as a fixed sphere the free balls and racers meet where the ball rests.
        body->SetVelocity(Vec3::zero);
        body->SetAngularVelocity(Vec3::zero);
        body->SetEnabled(false);
    }
}

void BallPoolGenerator::NoteParked(const Vector3& position) {
    m_ParkedLow = m_ParkedCount++ == 0 ? position : glm::min(m_ParkedLow, position);
    m_ParkedHigh = m_ParkedCount == 1 ? position : glm::max(m_ParkedHigh, position);
}

void BallPoolGenerator::FreeBallsTouchedBy(const Vector3& position, const Vector3& velocity, float radius) {
    const float speed = Vec3::Magnitude(velocity), gap = c_TouchGap + 2 * speed * Time::fixedDeltaTime();
    for (const Ref<BallPoolGenerator>& ref : m_Row) {
        BallPoolGenerator* pool = ref;
        if (!pool || pool->m_Phase == Phase::Dormant || pool->m_ParkedCount == 0) continue;
        const float reach = radius + 0.5f * pool->m_Diameter + gap, reach2 = reach * reach;
        if (glm::any(glm::lessThan(position, pool->m_ParkedLow - Vector3(reach))) ||
            glm::any(glm::greaterThan(position, pool->m_ParkedHigh + Vector3(reach))))
            continue;
        // Parked balls do not move, so where they were parked is where they are.
        for (size_t j = 0; j < pool->m_States.size(); ++j) {
            const BallState& state = pool->m_States[j];
            if (state.free) continue;
            const Vector3 offset = state.parkedAt - position;
            const float distance2 = glm::dot(offset, offset);
            if (distance2 >= reach2 || distance2 <= 0) continue;
            // A ball pushes the ones it heads into, and lets down the ones resting on it wherever it goes.
            const Vector3 towards = offset / std::sqrt(distance2);
            const bool pushed = glm::dot(velocity, towards) > c_RestSpeed, resting = towards.y > c_RestingOnCosine;
            if ((pushed || resting) && pool->m_Balls[j] && pool->m_Balls[j]->gameObject()->activeSelf()) pool->Free(j);
        }
    }
}

bool BallPoolGenerator::UpdateBalls() {
    if (m_Row.empty()) FindRow();
    const Transform* area = m_SpawnArea;
    const PlayerManager* roster = PlayerManager::Instance();
    const float radius = 0.5f * m_Diameter, stepTime = Time::fixedDeltaTime();
    m_NearRacers.clear();
    if (area && roster) {
        Vector3 centre = area->position(), half = 0.5f * area->lossyScale() + Vector3(c_FreeReach + m_Diameter);
        for (const Ref<PlayerController>& ref : roster->Players()) {
            const PlayerController* racer = ref;
            const Transform* body = racer ? racer->m_Body.get() : nullptr;
            if (!body) continue;
            Vector3 offset = glm::abs(body->position() - centre);
            if (offset.x > half.x || offset.y > half.y || offset.z > half.z) continue;
            const Rigidbody* rb = racer->m_RB;
            float speed = rb ? Vec3::Magnitude(rb->velocity()) : 0;
            float reach = std::min(radius + racer->bodyRadius() + c_FreeGap + 2 * speed * stepTime, c_FreeReach);
            m_NearRacers.push_back({body->position(), reach * reach});
        }
    }
    auto racerNear = [&](const Vector3& p) {
        return std::any_of(m_NearRacers.begin(), m_NearRacers.end(), [&](const NearRacer& racer) {
            return Vec3::SqrMagnitude(racer.position - p) < racer.reach2;
        });
    };
    bool anyFree = false;
    for (size_t i = 0; i < m_Balls.size(); ++i) {
        const Transform* ball = m_Balls[i];
        if (!m_States[i].free) {
            if (!m_NearRacers.empty() && racerNear(m_States[i].parkedAt) && ball && ball->gameObject()->activeSelf()) {
                Free(i);
                anyFree = true;
            }
            continue;
        }
        if (!ball || !ball->gameObject()->activeSelf()) continue;
        Vector3 position = ball->position();
        const Rigidbody* body = ball->gameObject()->GetComponent<Rigidbody>();
        if (!body) continue;
        Vector3 velocity = body->velocity();
        float speed = Vec3::Magnitude(velocity);
        bool resting = speed < c_RestSpeed && Vec3::Magnitude(body->angularVelocity()) < c_RestSpeed;
        m_States[i].restSteps = resting ? m_States[i].restSteps + 1 : 0;
        if (resting) {
            if (m_States[i].restSteps >= c_RestSteps && !racerNear(position))
                Park(i);
            else
                anyFree = true;
            continue;
        }
        anyFree = true;
        FreeBallsTouchedBy(position, velocity, radius);
    }
    return anyFree;
}

float BallPoolGenerator::BackmostBallZ() const {
    float z = std::numeric_limits<float>::infinity();
    for (const Ref<Transform>& ball : m_Balls)
        if (ball && ball->gameObject()->activeSelf()) z = std::min(z, ball->position().z);
    return z;
}

// Steps, not frames, decide which balls are simulated, so a seeded race is the same drawn and headless.
void BallPoolGenerator::FixedUpdate() {
    if (m_Balls.empty()) return;
    if (m_Phase == Phase::Dormant) {
        if (!RacerWithinReach()) return;
        Wake();
    }
    // While the pile settles its balls come to rest and are parked one by one, the others landing on them;
    // once settled, a pool no racer is near goes dormant.
    if (m_Phase == Phase::Settling && (m_SettleTimeLeft -= Time::fixedDeltaTime()) <= 0) {
        if (!RacerWithinReach()) {
            Sleep();
            return;
        }
        m_Phase = Phase::Awake;
    }
    // Every ball at rest and every racer gone: the pool leaves the world again until one comes back.
    if (!UpdateBalls() && m_Phase == Phase::Awake && !RacerWithinReach()) {
        Sleep();
        return;
    }
    m_BackmostZ = BackmostBallZ();
}

void BallPoolGenerator::Update() {
    const Transform* camera = m_Camera;
    if (!camera) return;
    // World z: the camera sits at the origin of the rig that follows the race, so its own local z never
    // passes a pool.
    float cameraZ = camera->position().z;
    if (cameraZ < m_BackmostZ - c_StepTravel) return;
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
