/*
 * Membership is worked out from labels, not stored: FillComposites rebuilds the member list, and
 * the maxed-out test, the lookup of the member in use and the random pick read it, so it has to be
 * filled first. The member in use and the purchase count live in the progress record.
 */
#include "framework/collectible/Category.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace QuilloPackages::Tool::Collectible {

void Category::FillComposites(const std::vector<ICollectible*>& collectibles) {
    m_Collectibles.clear();
    for (ICollectible* candidate : collectibles) {
        if (dynamic_cast<Category*>(candidate)) continue;
        const std::vector<int>& tags = candidate->Tags();
        // With labels 3 and 7, tags 3, 5, 7 match and tag 3 alone does not. An empty label list
        // matches every candidate, as all_of holds on an empty range.
        if (std::all_of(Config().labels.begin(), Config().labels.end(),
                        [&](int label) { return std::find(tags.begin(), tags.end(), label) != tags.end(); }))
            m_Collectibles.push_back(candidate);
    }
    BindPicks(collectibles, Config().fallbackId);
}

void Category::CollectDelta(double delta, bool isSoftCollect) {
    RandomCollectible::CollectDelta(delta, isSoftCollect);
    ++progress->numberOfPurchaseDone;
}

bool Category::IsMaxedOut() const {
    return std::all_of(m_Collectibles.begin(), m_Collectibles.end(),
                       [](const ICollectible* member) { return member->IsMaxedOut(); });
}

ICollectible* Category::CurrentlyUsedCollectible() const {
    return FindById(m_Collectibles, progress->usedCollectibleId);
}

void Category::SelectCollectible(const ICollectible* collectible) {
    progress->usedCollectibleId = collectible ? collectible->Id() : 0;
}

ICollectible* Category::RandomPick() {
    std::vector<ICollectible*> available;
    for (ICollectible* member : m_Collectibles)
        if (!member->IsMaxedOut()) available.push_back(member);
    // With every member owned there is no index to draw.
    if (available.empty()) return nullptr;
    return available[size_t(Random::Range(0, int(available.size())))];
}

}  // namespace QuilloPackages::Tool::Collectible
