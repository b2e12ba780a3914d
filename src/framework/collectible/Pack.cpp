/*
 * Turns each whole unit added to a pack into grants for its members, which FillComposites must
 * first resolve from the config's ids.
 */
#include "framework/collectible/Pack.h"

#include <cmath>

namespace QuilloPackages::Tool::Collectible {

void Pack::FillComposites(const std::vector<ICollectible*>& collectibles) {
    m_Collectibles = FindByIds(collectibles, Config().collectiblesIds);
}

void Pack::CollectDelta(double delta, bool isSoftCollect) {
    if (!isSoftCollect && !CanCollect(delta)) return;
    // Only whole units count: if the bounds leave 2.7 as it is, going from 0 by 2.7 gives 2 units.
    // A negative delta gives no units and changes nothing.
    const double units = std::floor(ApplyBoundaries(Amount() + delta) - Amount());
    for (double unit = 0; unit < units; ++unit) {
        if (!CanCollect(1)) break;
        AbstractCompositeCollectible::CollectDelta(1, false);
        // Amounts pair with the config's ids, so a member whose collectible is missing shifts nothing.
        const std::vector<int>& ids = Config().collectiblesIds;
        for (size_t i = 0; i < ids.size() && i < Config().amounts.size(); ++i)
            if (ICollectible* member = FindById(m_Collectibles, ids[i]))
                member->CollectDelta(Config().amounts[i], true);
    }
}

}  // namespace QuilloPackages::Tool::Collectible
