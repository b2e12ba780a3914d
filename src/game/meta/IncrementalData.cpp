/*
 * Computes an upgrade's price from its stored step and moves that step forward, by purchase or by
 * force. Buy checks the price, charges IncrementalCurrency and hands over to IncrementStep, which
 * writes the preference and then tells the listeners. The step is read from the preference on each
 * call, so no copy can go stale.
 */
#include "game/meta/IncrementalData.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/meta/IncrementalCurrency.h"
#include "platform/core/Archive.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"

namespace IncrementalFramework {

int IncrementalData::GetStep() const { return PlayerPrefs::GetInt(m_Key, 0); }

// With base price 100 and multiplier 1.07, step 2 costs 114: 1.1449 × 100, rounded down.
int IncrementalData::GetPriceAtStep(int step) const {
    return Mathf::SaturatingFloorToInt(double(std::pow(m_PriceMultiplier, float(step)) * float(m_BasePrice)));
}

bool IncrementalData::IsNextStepBuyable() const { return IsNextStepBuyable(IncrementalCurrency::GetCurrency()); }

bool IncrementalData::Buy() {
    const int currency = IncrementalCurrency::GetCurrency();
    if (!IsNextStepBuyable(currency)) {
        Debug::LogWarning(fmt::format("Cannot buy next step of the incremental value (currency: {0}, price: {1})",
                                      currency, GetPrice()));
        return false;
    }
    // Charged before the step advances, because GetPrice depends on the current step and would
    // afterwards give the following price.
    IncrementalCurrency::AddCurrency(-GetPrice());
    return IncrementStep();
}

bool IncrementalData::IncrementStep() {
    // A negative maximum means no limit; with a maximum of 5, step 4 still advances to 5 and step
    // 5 is refused.
    if (m_MaxStep >= 0 && GetStep() >= m_MaxStep) {
        Debug::LogWarning(fmt::format("Trying to increment beyond max step of {0}", m_MaxStep));
        return false;
    }
    PlayerPrefs::SetInt(m_Key, Mathf::SaturatingAdd(GetStep(), 1));
    onIncremented.Invoke(this);
    return true;
}

// Charges nothing and announces even an unchanged step. With a maximum of 5, 9 becomes 5 and -2
// becomes 0.
void IncrementalData::ForceStep(int step) {
    // Without a last step there is no upper bound to clamp to.
    const int clamped = m_MaxStep < 0 ? std::max(step, 0) : std::clamp(step, 0, m_MaxStep);
    PlayerPrefs::SetInt(m_Key, clamped);
    onIncremented.Invoke(this);
}

// Raises no onIncremented, unlike the other step changes.
void IncrementalData::ResetStep() const { PlayerPrefs::DeleteKey(m_Key); }

void IncrementalData::Visit(Archive& archive) {
    archive.Field("m_Key", m_Key);
    archive.Field("m_BaseValue", m_BaseValue);
    archive.Field("m_ValueIncrementationPerStep", m_ValueIncrementationPerStep);
    archive.Field("m_MaxStep", m_MaxStep, {-1, 1000});
    archive.Field("m_BasePrice", m_BasePrice, {1, 1e9});
    archive.Field("m_PriceMultiplier", m_PriceMultiplier, {1, 100});
}

}  // namespace IncrementalFramework

using IncrementalFramework::IncrementalData;
REGISTER_ASSET(IncrementalData)
