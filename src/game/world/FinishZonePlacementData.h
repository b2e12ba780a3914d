#pragma once
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/ScriptableObject.h"

class FinishZoneEffector;

/// One authored layout of the finish zone; its asset name is what analytics report.
class FinishZonePlacementData : public ScriptableObject {
public:
    /// Length of the empty stretch before the first effector in metres; 0 for none.
    float m_StartDistance = 0;
    /// The effector templates, laid one after another in this order.
    std::vector<Ref<FinishZoneEffector>> m_Effectors;

    void Visit(Archive& archive) override;
};
