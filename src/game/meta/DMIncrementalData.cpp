/*
 * Prices an upgrade with two fixed opening steps and then a product of changing multipliers,
 * worked out from the base price on each call.
 */
#include "game/meta/DMIncrementalData.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Archive.h"

namespace IncrementalFramework {

int DMIncrementalData::GetPriceAtStep(int step) const {
    if (step == 0) return 1;
    if (step == 1) return m_FirstPrice;
    float price = float(m_BasePrice);
    float multiplier = m_PriceMultiplier;
    // Step 2 already applies two multipliers, and the floor counts from the second one: with the
    // defaults, 100 × 1.07 × 1.08 = 115.56, which gives 115.
    for (int i = 0; i < step; ++i) {
        price *= multiplier;
        multiplier = std::max(multiplier - m_PriceMultiplierDecrease, m_MinPriceMultiplier);
    }
    return int(std::floor(price));
}

void DMIncrementalData::Visit(Archive& archive) {
    IncrementalData::Visit(archive);
    archive.Field("m_MinPriceMultiplier", m_MinPriceMultiplier, {1, 100});
    archive.Field("m_PriceMultiplierDecrease", m_PriceMultiplierDecrease, {0, 100});
    archive.Field("m_FirstPrice", m_FirstPrice, {0, 1e9});
}

}  // namespace IncrementalFramework

using IncrementalFramework::DMIncrementalData;
REGISTER_ASSET(DMIncrementalData)
