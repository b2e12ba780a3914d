/*
 * Draws the next member by weight from those still eligible, and records each grant so that later
 * draws can exclude it.
 */
#include "framework/collectible/WeightedRandomCollectible.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace QuilloPackages::Tool::Collectible {

void WeightedRandomCollectible::FillComposites(const std::vector<ICollectible*>& collectibles) {
    m_Collectibles = FindByIds(collectibles, Config().collectiblesIds);
    // Must follow the line above, since BindPicks looks up the remembered members in
    // m_Collectibles.
    BindPicks(collectibles, Config().fallbackId);
}

ICollectible* WeightedRandomCollectible::RandomPick() {
    std::vector<std::pair<ICollectible*, float>> possibilities;
    float weightSum = 0;
    const std::vector<int>& ids = Config().collectiblesIds;
    for (size_t i = 0; i < ids.size() && i < Config().weights.size(); ++i) {
        ICollectible* member = FindById(m_Collectibles, ids[i]);
        const float weight = Config().weights[i];
        if (!member || weight <= 0 || member->IsMaxedOut()) continue;
        if (Config().excludePickedElements &&
            std::find(m_PickedIds.begin(), m_PickedIds.end(), ids[i]) != m_PickedIds.end())
            continue;
        possibilities.emplace_back(member, weight);
        weightSum += weight;
    }
    if (possibilities.empty()) return nullptr;
    float draw = Random::Range(0.f, weightSum);
    // Walks the weights as adjoining intervals: with weights 1 and 3, a draw of 2.5 fails the
    // first test, drops to 1.5 and takes the second member.
    for (const auto& [member, weight] : possibilities) {
        if (draw < weight) return member;
        draw -= weight;
    }
    return possibilities.back().first;
}

// Runs for fallback grants too, so pickCount includes them.
void WeightedRandomCollectible::OnPicked(ICollectible& member) {
    m_PickedIds.push_back(member.Id());
    ++progress->pickCount;
}

}  // namespace QuilloPackages::Tool::Collectible
