#pragma once
#include <vector>

#include "framework/collectible/CollectibleViewModel.h"
#include "framework/structure/Service.h"

class Transform;

namespace QuilloPackages::Tool::Collectible {

/// A scene point where collect effects start (a source) or end (a target).
class IFxComponent {
public:
    virtual ~IFxComponent() = default;
    virtual Transform* Root() const = 0;
    virtual int TagObserved() const = 0;
    virtual int CollectibleObserved() const = 0;
    virtual bool IsCandidateForCollectible(const ICollectible& target) const = 0;
};

/// A target that shows an amount, refreshed at once when the amount falls.
class ICounterView {
public:
    virtual ~ICounterView() = default;
    virtual void RefreshDisplayedAmount() = 0;
};

/// A collect effect (coins flying to the counter); it raises collectFXCompleted when it is over.
class ICollectFx {
public:
    virtual ~ICollectFx() = default;
    Event<ICollectFx*> collectFXCompleted;
    virtual bool Accepts(const ICollectible& collectible) const = 0;
    virtual void Play(ICollectible& collectible, double delta) = 0;
};

/// Plays the collect effects when an amount grows, and counts them until every one has completed.
class CollectibleFxService : public Tech::Structure::Service<CollectibleViewModel> {
public:
    Event<ICollectFx*> collectFXCompleted;
    Event<> allCollectFXCompleted;

    void AttachSource(IFxComponent& source) { m_Sources.push_back(&source); }
    void DettachSource(IFxComponent& source) { std::erase(m_Sources, &source); }
    void AttachTarget(IFxComponent& target) { m_Targets.push_back(&target); }
    void DettachTarget(IFxComponent& target) { std::erase(m_Targets, &target); }
    void AttachCollectFx(ICollectFx& effect);
    void DettachCollectFx(ICollectFx& effect);
    /// The first registered source (target) that takes the collectible, or null.
    IFxComponent* GetSourceFor(const ICollectible& collectible) const;
    IFxComponent* GetTargetFor(const ICollectible& collectible) const;
    /// Effects playing now.
    int FxCount() const { return m_FxCount; }

protected:
    void OnInitializationComplete() override;
    void DisposeManaged() override;

private:
    void OnAmountChanged(ICollectible& collectible, double delta);
    void OnCompleted(ICollectFx* effect);

    std::vector<IFxComponent*> m_Sources, m_Targets;
    std::vector<std::pair<ICollectFx*, Subscription>> m_Effects;
    Subscription m_AmountChanges;
    int m_FxCount = 0;
};

}  // namespace QuilloPackages::Tool::Collectible
