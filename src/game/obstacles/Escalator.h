#pragma once
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/math/Types.h"

/// A staircase whose steps move on without end, like a moving walkway: each step slides one slot along
/// the stairs and jumps back when it arrives, which reads as a continuous motion. While no racer is near,
/// the steps are out of the physics world and move only as pictures, so distant escalators cost nothing.
class Escalator : public Component {
public:
    /// Units per second along the stairs; negative runs the steps down.
    float m_Speed = 3;
    /// The authored steps, any order.
    std::vector<Ref<Transform>> m_Stairs;

    void Start() override;
    void FixedUpdate() override;
    void Visit(Archive& archive) override;

    /// Whether the steps are in the physics world now.
    bool stepsInWorld() const { return m_StepsInWorld; }

private:
    bool RacerNear() const;
    void SetStepsInWorld(bool inWorld);
    /// The steps from lowest to highest, plus one added above the top.
    std::vector<Ref<Transform>> m_StairList;
    /// The slots the steps move between, one below the lowest step to one above the added step.
    std::vector<Vector3> m_Positions;
    float m_Progress = 0;
    /// Seconds to move one slot.
    float m_Duration = 1;
    float m_Sign = 1;
    /// World z the steps span.
    float m_MinZ = 0, m_MaxZ = 0;
    bool m_StepsInWorld = true;
};
