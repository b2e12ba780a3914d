#pragma once
#include "framework/collectible/AbstractCollectible.h"

namespace QuilloPackages::Tool::Collectible {

/// A reward pack: each unit collected grants every member its amount from the config.
class Pack : public AbstractCompositeCollectible<PackConfig, PackProgress> {
public:
    using AbstractCompositeCollectible::AbstractCompositeCollectible;
    void FillComposites(const std::vector<ICollectible*>& collectibles) override;
    void CollectDelta(double delta, bool isSoftCollect) override;
};

}  // namespace QuilloPackages::Tool::Collectible
