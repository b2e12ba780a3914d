#pragma once
#include "game/meta/IncrementalData.h"

namespace IncrementalFramework {

/// An upgrade priced 1, then a first price, then by a multiplier that shrinks with each step to a floor.
class DMIncrementalData : public IncrementalData {
public:
    float m_MinPriceMultiplier = 1.08f;
    float m_PriceMultiplierDecrease = 0.01f;
    int m_FirstPrice = 3;

    int GetPriceAtStep(int step) const override;
    void Visit(Archive& archive) override;
};

}  // namespace IncrementalFramework
