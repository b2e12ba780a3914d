#pragma once
#include <string>

#include "platform/core/Event.h"
#include "platform/core/ScriptableObject.h"

class Archive;

namespace IncrementalFramework {

/// One upgrade bought step by step: its step lives in the int preference `m_Key` (absent = 0), the next
/// step's price grows geometrically, and every change of step is announced through `onIncremented`.
class IncrementalData : public ScriptableObject {
public:
    /// The record whose step changed.
    Event<IncrementalData*> onIncremented;
    std::string m_Key = "MyIncrementalValue";
    float m_BaseValue = 1;
    float m_ValueIncrementationPerStep = 1;
    /// −1: no last step.
    int m_MaxStep = -1;
    int m_BasePrice = 100;
    float m_PriceMultiplier = 1.07f;

    int GetStep() const;
    float GetValue() const { return GetValueAtStep(GetStep()); }
    float GetValueAtStep(int step) const { return m_BaseValue + m_ValueIncrementationPerStep * float(step); }
    /// floor(m_PriceMultiplier ^ step × m_BasePrice), in single precision.
    virtual int GetPriceAtStep(int step) const;
    int GetPrice() const { return GetPriceAtStep(GetStep()); }
    int GetMaxStep() const { return m_MaxStep; }
    bool IsMaxStep() const { return m_MaxStep >= 0 && GetStep() >= m_MaxStep; }
    /// Not at the last step and the currency covers the price.
    bool IsNextStepBuyable(int currency) const { return !IsMaxStep() && currency >= GetPrice(); }
    /// The same with the library's own currency.
    bool IsNextStepBuyable() const;
    /// Pays the price in the library's currency and takes the next step; a warning and no change when it
    /// cannot be bought. Returns whether the step advanced.
    bool Buy();
    /// One step more (a warning and no change at the last step). Returns whether the step advanced.
    bool IncrementStep();
    /// Stores the step clamped to [0, m_MaxStep] and announces it.
    void ForceStep(int step);
    void ResetStep() const;

    void Visit(Archive& archive) override;
};

}  // namespace IncrementalFramework
