#pragma once
#include "platform/core/AnimationCurve.h"
#include "platform/core/ScriptableObject.h"

class Archive;

namespace QuilloPackages::Meta::Shop {

/// The purchase roulette: how long it runs and how its ticks slow down.
class ShopPurchaseData : public ScriptableObject {
public:
    int ease = 0;
    /// Seconds between highlights, by the elapsed fraction of the roulette.
    AnimationCurve tickRateCurve;
    /// Seconds.
    float duration = 1.5f;

    void Visit(Archive& archive) override;
};

}  // namespace QuilloPackages::Meta::Shop
