#pragma once
#include <algorithm>
#include <memory>

#include "framework/collectible/CollectibleProgress.h"
#include "framework/collectible/ICollectible.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

namespace QuilloPackages::Tool::Collectible {

/// A collectible on a config of type T, whose amount lives in its progress record (the data store's own, so
/// it is saved with the store).
template <class T, class P = CollectibleProgress<T>> class AbstractCollectible : public ICollectible {
public:
    explicit AbstractCollectible(std::shared_ptr<P> progress) : progress(std::move(progress)) { Refresh(); }

    int Id() const override { return Config().id; }
    const std::string& Name() const override { return Config().name; }
    double Amount() const override { return progress->amount; }
    const std::string& Icon() const override { return Config().icon; }
    Color GetColor() const override { return m_Color; }
    GameObject* Prefab() const override { return m_Prefab; }
    const std::vector<int>& Tags() const override { return Config().labels; }
    bool IsMaxedOut() const override { return Amount() >= Config().maxAmount; }
    bool CanCollect(double delta) const override {
        return Amount() + delta >= 0 && Amount() + delta <= Config().maxAmount;
    }
    void CollectDelta(double delta, bool isSoftCollect) override {
        if (!isSoftCollect && !CanCollect(delta)) return;
        progress->amount = ApplyBoundaries(Amount() + delta);
        NotifyAmountChange(delta);
    }
    /// Sets the amount (bounded), announcing it when asked.
    void ForceSet(double value, bool notify) {
        const double delta = ApplyBoundaries(value) - Amount();
        progress->amount = ApplyBoundaries(value);
        if (notify) NotifyAmountChange(delta);
    }
    DisplayInformation GetDisplayInformation() const override { return {Icon(), m_Color, 1}; }
    void Reset() override { progress->Reset(); }

    const T& Config() const { return *progress->GetConfig(); }
    std::shared_ptr<P> progress;

protected:
    double ApplyBoundaries(double value) const { return std::clamp(value, 0.0, Config().maxAmount); }
    void NotifyAmountChange(double delta) { amountChanged.Invoke(this, delta); }

private:
    void Refresh() {
        if (!Config().prefab.empty()) m_Prefab = Resources::Load<GameObject>(Config().prefab);
        if (!Config().color.empty()) ColorUtility::TryParseHtmlString(Config().color, m_Color);
    }

    Color m_Color = Color::white;
    Ref<GameObject> m_Prefab;
};

/// A plain collectible: the currency, a skin.
class Collectible : public AbstractCollectible<CollectibleConfig> {
public:
    using AbstractCollectible::AbstractCollectible;
};

/// The members of a composite, filled once every collectible exists.
template <class T, class P> class AbstractCompositeCollectible : public AbstractCollectible<T, P>,
                                                                 public ICompositeCollectible {
public:
    using AbstractCollectible<T, P>::AbstractCollectible;
    const std::vector<ICollectible*>& Collectibles() const override { return m_Collectibles; }

protected:
    std::vector<ICollectible*> m_Collectibles;
};

/// The collectible with that id among collectibles, or null.
inline ICollectible* FindById(const std::vector<ICollectible*>& collectibles, int id) {
    const auto found = std::find_if(collectibles.begin(), collectibles.end(),
                                    [&](const ICollectible* candidate) { return candidate->Id() == id; });
    return found == collectibles.end() ? nullptr : *found;
}

/// The collectibles with those ids, in the ids' order; ids that no collectible has are skipped.
inline std::vector<ICollectible*> FindByIds(const std::vector<ICollectible*>& collectibles,
                                            const std::vector<int>& ids) {
    std::vector<ICollectible*> found;
    for (int id : ids)
        if (ICollectible* member = FindById(collectibles, id)) found.push_back(member);
    return found;
}

}  // namespace QuilloPackages::Tool::Collectible
