/*
 * Bends a hip, knee and foot chain so that its end meets the foot position a LegStep holds.
 * Setting the bones, or waking with them, checks the chain and records its local rotations as the
 * rest pose; the solve runs only if that succeeded. Each solve returns to the rest pose, measures
 * the bone lengths, places the knee by triangle geometry, then turns the hip and after it the
 * knee.
 */
#include "platform/legs/LegSkeleton.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Archive.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/legs/LegStep.h"
#include "platform/legs/LegStepper.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/render/RenderWorld.h"

REGISTER_COMPONENT(LegSkeleton)

namespace {
constexpr size_t c_BoneCount = 3;
}  // namespace

void LegSkeleton::Visit(Archive& archive) {
    archive.Field("m_Bones", m_Bones);
    archive.Field("m_Step", m_Step);
}

void LegSkeleton::Awake() {
    if (!m_Bones.empty()) m_Valid = RecordRestPose();
}

void LegSkeleton::SetBones(const std::vector<Transform*>& bones) {
    m_Bones.assign(bones.begin(), bones.end());
    m_Valid = RecordRestPose();
}

// Clears the old rotations first; both callers keep the result in m_Valid, so after a rejected
// chain Reset and LateUpdate leave the bones alone.
bool LegSkeleton::RecordRestPose() {
    m_RestRotations.clear();
    auto isSet = [](const Ref<Transform>& bone) { return bone.get() != nullptr; };
    size_t present = size_t(std::count_if(m_Bones.begin(), m_Bones.end(), isSet));
    if (m_Bones.size() != c_BoneCount || present != c_BoneCount) {
        Debug::LogError(fmt::format("LegSkeleton '{}': m_Bones needs {} bones (hip, knee, foot), has {}", name(),
                                    c_BoneCount, present),
                        this);
        return false;
    }
    // The solve turns one bone and relies on the later ones being carried along, which needs this
    // parent chain.
    for (size_t i = 1; i < c_BoneCount; ++i)
        if (m_Bones[i]->parent() != m_Bones[i - 1].get()) {
            Debug::LogError(fmt::format("LegSkeleton '{}': m_Bones[{}] '{}' is not a child of the bone before it",
                                        name(), i, m_Bones[i]->name()),
                            this);
            return false;
        }
    for (const Ref<Transform>& bone : m_Bones) m_RestRotations.push_back(bone->localRotation());
    return true;
}

void LegSkeleton::Reset() {
    if (!m_Valid) return;
    for (size_t i = 0; i < c_BoneCount; ++i)
        if (Transform* bone = m_Bones[i].get()) bone->SetLocalRotation(m_RestRotations[i]);
}

LegStep* LegSkeleton::step() const {
    LegStep* leg = m_Step.get();
    return leg ? leg : GetComponent<LegStep>();
}

void LegSkeleton::SetStep(LegStep* step) { m_Step = step; }

void LegSkeleton::LateUpdate() {
    // The bones only show the legs; nothing reads their pose, so unwatched worlds leave it alone.
    if (!Engine::Get().System<RenderWorld>().watched()) return;
    LegStep* leg = step();
    if (!m_Valid || !leg || !leg->isActiveAndEnabled() || !m_Bones[0] || !m_Bones[1] || !m_Bones[2]) return;
    // Solving from the rest pose every frame keeps the bones' twist from drifting.
    Reset();
    Transform& hip = *m_Bones[0];
    Transform& knee = *m_Bones[1];
    Transform& foot = *m_Bones[2];
    Vector3 root = hip.position();
    float upper = Vec3::Distance(root, knee.position());
    float lower = Vec3::Distance(knee.position(), foot.position());
    Vector3 toFoot = leg->footPosition() - root;
    float reach = Vec3::Magnitude(toFoot);
    if (upper < 1e-5f || lower < 1e-5f || reach < 1e-5f) return;  // shrunk away, or the foot is at the hip
    Vector3 direction = toFoot / reach;
    // Keeps hip, knee and foot a proper triangle: bones of 1 and 0.6 allow a span from 0.4001 to
    // 1.5999, so a foot farther off gets an almost straight leg pointing at it.
    float span = std::clamp(reach, std::abs(upper - lower) + 1e-4f, upper + lower - 1e-4f);

    Vector3 pole = Vec3::up;
    if (LegStepper* owner = leg->stepper()) {
        Vector3 outward = root - owner->body()->position();
        outward.y = 0;
        pole = Vec3::Normalized(Vec3::Normalized(outward) + Vec3::up);
    }
    Vector3 bend = Vec3::Normalized(Vec3::ProjectOnPlane(pole, direction));
    // A leg pointing along the pole leaves nothing after the projection, so the hip's forward axis
    // picks the bend side instead.
    if (bend == Vec3::zero) bend = Vec3::Normalized(Vec3::ProjectOnPlane(hip.forward(), direction));

    // Law of cosines: the knee's distance along the hip-to-foot line, then its height off that
    // line. With both bones 1 and a span of 1.2, along is 0.6 and rise is 0.8.
    float along = (upper * upper - lower * lower + span * span) / (2 * span);
    float rise = std::sqrt(std::max(0.0f, upper * upper - along * along));
    Vector3 kneeGoal = root + direction * along + bend * rise;
    hip.SetRotation(Quat::FromToRotation(knee.position() - root, kneeGoal - root) * hip.rotation());
    // Turning the hip has moved the knee and the foot, so both are read again before the knee is
    // aimed.
    Vector3 kneeAt = knee.position();
    knee.SetRotation(Quat::FromToRotation(foot.position() - kneeAt, root + direction * span - kneeAt) *
                     knee.rotation());
}
