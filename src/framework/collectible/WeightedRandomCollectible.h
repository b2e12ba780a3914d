#pragma once
#include <vector>

#include "framework/collectible/RandomCollectible.h"

namespace QuilloPackages::Tool::Collectible {

/// Grants one member drawn by the config's weights among those not owned (and, with excludePickedElements,
/// not granted before in this run); counts its picks in the progress.
class WeightedRandomCollectible : public RandomCollectible<WeightedRandomCollectibleConfig, WeightedRandomProgress> {
public:
    using RandomCollectible::RandomCollectible;
    void FillComposites(const std::vector<ICollectible*>& collectibles) override;

protected:
    ICollectible* RandomPick() override;
    void OnPicked(ICollectible& member) override;

private:
    std::vector<int> m_PickedIds;
};

}  // namespace QuilloPackages::Tool::Collectible
