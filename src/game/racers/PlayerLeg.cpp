/*
 * Gives a racer's leg its slot around the body, connects it to a visual, and switches the two on
 * and off. Init comes first, since it stores the slot and the body that RefreshPosition works
 * from. RefreshPosition divides the circle by the body's count of active legs, so it has to run
 * again when that count changes.
 */
#include "game/racers/PlayerLeg.h"

#include <cmath>

#include "game/racers/PlayerBody.h"
#include "game/racers/PlayerLegVisual.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"
#include "platform/legs/LegSkeleton.h"
#include "platform/legs/LegStep.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

REGISTER_COMPONENT(PlayerLeg)

namespace {
// The same height and horizontal distance, turned to `degrees` about the vertical from straight ahead.
Vector3 AtAngle(const Vector3& point, float degrees) {
    // The old direction is dropped, so repeated calls do not add up: (3, 1, 4) lies 5 away and at
    // 180° becomes (0, 1, −5).
    float distance = std::sqrt(point.x * point.x + point.z * point.z);
    return Quat::AngleAxis(degrees, Vec3::up) * Vector3(0, point.y, distance);
}
}  // namespace

void PlayerLeg::Visit(Archive& archive) {
    archive.Field("m_Instance", m_Instance);
    archive.Field("m_Prefab", m_Prefab);
    archive.Field("m_Skel", m_Skel);
    archive.Field("m_Step", m_Step);
    archive.Field("m_Body", m_Body);
    archive.Field("m_ID", m_ID);
}

void PlayerLeg::Init(int id, Transform* visualBody, PlayerBody* body) {
    m_ID = id;
    m_Body = body;
    // An existing visual is kept, so a second Init does not create another.
    if (!m_Instance && m_Prefab) m_Instance = Instantiate(m_Prefab.get(), visualBody);
    if (!m_Prefab) m_Prefab = m_Instance.get();
    LegSkeleton* skeleton = m_Skel;
    PlayerLegVisual* visual = m_Instance;
    if (!skeleton || !visual) return;
    std::vector<Transform*> bones;
    for (const Ref<Transform>& bone : visual->m_Bones) bones.push_back(bone);
    skeleton->SetBones(bones);
}

void PlayerLeg::RefreshPosition() {
    const PlayerBody* body = m_Body;
    int legs = body ? body->ActiveLegs() : 0;
    // Without active legs there is no angle to divide, and the leg stays where it is.
    if (legs <= 0) return;
    // With four active legs, slot 1 stands at 90° and slot 3 at 270°.
    float angle = 360.0f / float(legs) * float(m_ID);
    if (LegStep* step = m_Step) step->SetRestPoint(AtAngle(step->restPoint(), angle));
    transform()->SetLocalPosition(AtAngle(transform()->localPosition(), angle));
}

void PlayerLeg::Activate() {
    gameObject()->SetActive(true);
    // The visual hangs under the body's visual root, not under the leg, so it needs its own
    // switch.
    if (PlayerLegVisual* visual = m_Instance) visual->gameObject()->SetActive(true);
    if (LegSkeleton* skeleton = m_Skel) skeleton->Reset();
    if (LegStep* step = m_Step) {
        const Transform* parent = transform()->parent();
        // The step restarts from the parent's current pose, not from where the leg was when
        // switched off.
        step->Reset(parent ? parent->position() : Vec3::zero, parent ? parent->rotation() : Quat::identity);
    }
}

void PlayerLeg::Deactivate() {
    gameObject()->SetActive(false);
    if (PlayerLegVisual* visual = m_Instance) visual->gameObject()->SetActive(false);
}

// Only the leg's own switch counts, so a leg under an inactive parent can still be in use.
bool PlayerLeg::IsUsed() const { return gameObject()->activeSelf(); }
