#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "framework/collectible/ICollectible.h"
#include "framework/structure/ViewModel.h"

namespace QuilloPackages::Tool::Collectible {

/// Builds every collectible from the data store at start-up (configs bound to the player's progress) and is the
/// one place where amounts change. It owns the collectibles while it is initialised.
class CollectibleViewModel : public Tech::Structure::ViewModel {
public:
    /// Every collectible's amount change, re-raised: (collectible, delta).
    Event<ICollectible*, double> collectibleAmountChanged;

    const std::vector<ICollectible*>& collectibles() const { return m_Collectibles; }
    const std::vector<ICompositeCollectible*>& composites() const { return m_Composites; }

    /// The first collectible with that config id, or null.
    ICollectible* FindWithConfigId(int id) const;
    ICollectible* Find(const std::function<bool(const ICollectible&)>& condition) const;
    std::vector<ICollectible*> FindAll(const std::function<bool(const ICollectible&)>& condition) const;
    /// Every collectible of type T (e.g. every category).
    template <class T> std::vector<T*> FindAll() const {
        std::vector<T*> found;
        for (ICollectible* collectible : m_Collectibles)
            if (auto* match = dynamic_cast<T*>(collectible)) found.push_back(match);
        return found;
    }
    void DoOnAll(const std::function<void(ICollectible&)>& action) const;
    /// A soft collect: clamped to [0, maximum], no affordability test. Nothing happens for an unknown id.
    void Collect(int id, double amount);
    /// Whether that amount can be collected (pass a negative price); false for an unknown id.
    bool CanAfford(int id, double amount) const;

protected:
    void InitializeViewModel() override;
    void DisposeManaged() override;

private:
    template <class Progress, class Kind> void Build();

    std::vector<std::unique_ptr<ICollectible>> m_Owned;
    std::vector<ICollectible*> m_Collectibles;
    std::vector<ICompositeCollectible*> m_Composites;
    std::vector<Subscription> m_AmountChanges;
};

}  // namespace QuilloPackages::Tool::Collectible
