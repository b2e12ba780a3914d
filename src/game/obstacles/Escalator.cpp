#include "game/obstacles/Escalator.h"

#include <algorithm>
#include <cmath>

#include "game/flow/PlayerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Vec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
/// A racer this close along the course (m) to the steps' span brings them into the physics world: far more
/// than any racer covers, or any racer's probe reaches, in the step it takes.
constexpr float c_PhysicsReach = 20;
}  // namespace

// At start rather than at creation: the lane copies are made after the first lane is laid, and a step added
// earlier would be copied into them as a second, motionless top step.
void Escalator::Start() {
    m_StairList.clear();
    for (const Ref<Transform>& stair : m_Stairs)
        if (stair) m_StairList.push_back(stair);
    if (m_StairList.size() < 2) {
        Debug::LogError("An escalator needs at least two steps", this);
        m_StairList.clear();
        return;
    }
    std::stable_sort(m_StairList.begin(), m_StairList.end(), [](const Ref<Transform>& a, const Ref<Transform>& b) {
        return a->position().y < b->position().y;
    });
    Vector3 step = m_StairList[1]->position() - m_StairList[0]->position();
    Transform* highest = m_StairList.back();
    Transform* added = Instantiate(highest->gameObject(), highest->parent())->transform();
    added->SetPosition(highest->position() + step);
    m_StairList.push_back(added);
    m_Positions.assign(m_StairList.size() + 1, Vector3(0));
    for (size_t i = 1; i < m_Positions.size(); ++i) m_Positions[i] = m_StairList[i - 1]->localPosition();
    m_Positions[0] = m_Positions[1] - step;
    m_Progress = m_Speed > 0 ? 0.0f : 1.0f;
    m_Duration = Vec3::Magnitude(step) / std::abs(m_Speed);
    m_Sign = m_Speed > 0 ? 1.0f : -1.0f;
    const Transform* parent = m_StairList.front()->parent();
    m_MinZ = m_MaxZ = m_StairList.front()->position().z;
    for (const Vector3& slot : m_Positions) {
        float z = parent ? parent->TransformPoint(slot).z : slot.z;
        m_MinZ = std::min(m_MinZ, z);
        m_MaxZ = std::max(m_MaxZ, z);
    }
}

bool Escalator::RacerNear() const {
    const PlayerManager* roster = PlayerManager::Instance();
    if (!roster) return true;
    // Along the course only: every lane's copy comes in together, whichever lane the racer runs in.
    for (const Ref<PlayerController>& racer : roster->Players())
        if (const Transform* body = racer ? racer->m_Body.get() : nullptr) {
            float z = body->position().z;
            if (z >= m_MinZ - c_PhysicsReach && z <= m_MaxZ + c_PhysicsReach) return true;
        }
    return false;
}

void Escalator::SetStepsInWorld(bool inWorld) {
    m_StepsInWorld = inWorld;
    // A body comes in before its collider, which must join it, and leaves after it.
    for (const Ref<Transform>& ref : m_StairList) {
        const Transform* stair = ref;
        if (!stair) continue;
        Rigidbody* body = stair->gameObject()->GetComponent<Rigidbody>();
        Collider* collider = stair->gameObject()->GetComponent<Collider>();
        if (inWorld && body) body->SetEnabled(true);
        if (collider) collider->SetEnabled(inWorld);
        if (!inWorld && body) body->SetEnabled(false);
    }
}

// Steps, not frames, decide it, so a seeded race is the same drawn and headless.
void Escalator::FixedUpdate() {
    if (m_StairList.empty()) return;
    if (bool near = RacerNear(); near != m_StepsInWorld) SetStepsInWorld(near);
    for (size_t i = 0; i < m_StairList.size(); ++i)
        if (Transform* stair = m_StairList[i])
            stair->SetLocalPosition(Vec3::LerpUnclamped(m_Positions[i], m_Positions[i + 1], m_Progress));
    m_Progress += m_Sign * Time::fixedDeltaTime() / m_Duration;
    m_Progress = m_Sign > 0 ? std::fmod(m_Progress, 1.0f) : 1 - std::fmod(1 - m_Progress, 1.0f);
}

void Escalator::Visit(Archive& archive) {
    archive.Field("m_Speed", m_Speed);
    archive.Field("m_Stairs", m_Stairs);
}

REGISTER_COMPONENT(Escalator)
