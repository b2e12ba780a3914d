#pragma once
#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"

class Rigidbody;

/// Leans a part with the forward speed of a rigid body: from its authored angles at rest toward
/// m_MaxVelocityRotation at m_MaxVelocity.
class RotateBasedOnVelocity : public Component {
public:
    Ref<Rigidbody> m_LinkedRB;
    /// Blend from the rest angles by the speed fraction −1…1.
    AnimationCurve m_RotationCurve;
    /// Forward speed of the full lean, m/s.
    float m_MaxVelocity = 10;
    /// Local Euler angles of the full lean, degrees.
    Vector3 m_MaxVelocityRotation{0, 0, 0};

    void Awake() override;
    void Update() override;
    void Visit(Archive& archive) override;

private:
    Vector3 m_BaseRotation{0, 0, 0};
};
