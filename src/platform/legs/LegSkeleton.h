#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"

class Archive;
class LegStep;
class Transform;

/// Bends a leg's visual bones so that the leg reaches its foot: three bones, hip → knee → foot, each
/// the child of the one before. Every frame, after all updates, the hip and the knee turn (two-bone
/// inverse kinematics) so that the foot bone lands on the foot of the LegStep, with the knee bending
/// up and away from the body.
class LegSkeleton final : public Component {
public:
    /// The bones, hip first. Replacing them takes their current local rotations as the rest pose.
    const std::vector<Ref<Transform>>& bones() const { return m_Bones; }
    void SetBones(const std::vector<Transform*>& bones);
    /// Puts every bone back in its rest pose.
    void Reset();

    /// The leg whose foot is reached (null: the LegStep on this object).
    LegStep* step() const;
    void SetStep(LegStep* step);

    void Awake() override;
    void LateUpdate() override;
    void Visit(Archive& archive) override;

private:
    bool RecordRestPose();

    std::vector<Ref<Transform>> m_Bones;
    Ref<LegStep> m_Step;
    std::vector<Quaternion> m_RestRotations;
    bool m_Valid = false;
};
