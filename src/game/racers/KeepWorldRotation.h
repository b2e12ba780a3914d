#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"

/// Rides along with a part of the racer without turning with it (a shadow, a label anchor).
class KeepWorldRotation : public Component {
public:
    /// The part ridden along with.
    Ref<Transform> m_Attach;

    /// Measures the offset to m_Attach and the rotation to keep; only the first call counts.
    void Init();
    void LateUpdate() override;
    void Visit(Archive& archive) override;

private:
    Quaternion m_BaseRotation{1, 0, 0, 0};
    Vector3 m_Offset{0, 0, 0};
    bool m_Init = false;
};
