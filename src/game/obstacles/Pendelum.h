#pragma once
#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/math/Types.h"

/// Swings its object back and forth about its local z axis, easing out at one end and in at the other.
class Pendelum : public Component {
public:
    /// Degrees per second of the swing.
    float m_Speed = 50;
    /// Degrees either side of the rest pose.
    float m_MaxAngle = 40;
    /// Starts at the mirrored phase and first swings the other way.
    bool m_InvertDir = false;

    void Awake() override;
    void FixedUpdate() override;
    void Visit(Archive& archive) override;

private:
    Quaternion m_MinRotation{1, 0, 0, 0};
    Quaternion m_MaxRotation{1, 0, 0, 0};
    /// Half swings done; the pose is the ping-pong of it between the two end rotations.
    float m_Progress = 0;
    /// Seconds per half swing.
    float m_Duration = 1;
    float m_Velocity = 0;
};
