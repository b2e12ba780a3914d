/*
 * Turns amount changes into collect effects: a rise starts each attached effect that accepts the
 * collectible, while a fall or a zero change refreshes the target's counter instead. Sources,
 * targets and effects are held as plain pointers and not owned, so each has to be detached before
 * it is destroyed.
 */
#include "framework/collectible/CollectibleFxService.h"

#include <algorithm>

namespace QuilloPackages::Tool::Collectible {
namespace {
IFxComponent* FirstFor(const std::vector<IFxComponent*>& candidates, const ICollectible& collectible) {
    const auto found = std::find_if(candidates.begin(), candidates.end(), [&](const IFxComponent* candidate) {
        return candidate->IsCandidateForCollectible(collectible);
    });
    return found == candidates.end() ? nullptr : *found;
}
}  // namespace

void CollectibleFxService::AttachCollectFx(ICollectFx& effect) {
    m_Effects.emplace_back(&effect,
                           effect.collectFXCompleted.Subscribe([this](ICollectFx* done) { OnCompleted(done); }));
}

void CollectibleFxService::DettachCollectFx(ICollectFx& effect) {
    std::erase_if(m_Effects, [&](const auto& entry) { return entry.first == &effect; });
}

IFxComponent* CollectibleFxService::GetSourceFor(const ICollectible& collectible) const {
    return FirstFor(m_Sources, collectible);
}
IFxComponent* CollectibleFxService::GetTargetFor(const ICollectible& collectible) const {
    return FirstFor(m_Targets, collectible);
}

void CollectibleFxService::OnInitializationComplete() {
    m_AmountChanges = Model<CollectibleViewModel>()->collectibleAmountChanged.Subscribe(
        [this](ICollectible* collectible, double delta) { OnAmountChanged(*collectible, delta); });
}

void CollectibleFxService::DisposeManaged() {
    m_AmountChanges.Reset();
    m_Effects.clear();
    m_Sources.clear();
    m_Targets.clear();
    Service::DisposeManaged();
}

void CollectibleFxService::OnAmountChanged(ICollectible& collectible, double delta) {
    // The cast gives null both when no target takes the collectible and when the target is no
    // counter; then nothing is refreshed.
    if (delta <= 0) {
        if (auto* counter = dynamic_cast<ICounterView*>(GetTargetFor(collectible))) counter->RefreshDisplayedAmount();
        return;
    }
    // A copy: an effect may detach itself when it starts.
    std::vector<ICollectFx*> effects;
    for (const auto& entry : m_Effects) effects.push_back(entry.first);
    for (ICollectFx* effect : effects) {
        if (!effect->Accepts(collectible)) continue;
        // Counted before Play, because an effect that completes inside Play would otherwise find a
        // count of 0 and its completion would be dropped.
        ++m_FxCount;
        effect->Play(collectible, delta);
    }
}

void CollectibleFxService::OnCompleted(ICollectFx* effect) {
    if (m_FxCount == 0) return;
    --m_FxCount;
    collectFXCompleted.Invoke(effect);
    // With two effects playing, the first completion takes the count to 1 and the second to 0,
    // which raises this event. The count is read again after the listeners ran, so an effect
    // started by one of them holds the event back.
    if (m_FxCount == 0) allCollectFXCompleted.Invoke();
}

}  // namespace QuilloPackages::Tool::Collectible
