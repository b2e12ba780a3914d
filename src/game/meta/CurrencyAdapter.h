#pragma once
#include <functional>
#include <vector>

#include "framework/structure/View.h"

namespace QuilloPackages::Tool::Collectible {
class CollectibleViewModel;
}

/// Hands the collectible view model, once it is ready, to whoever listens (the wallet, wired in the scene).
class CurrencyAdapter : public QuilloPackages::Tech::Structure::View {
public:
    using CollectibleVMInitEvent = Event<QuilloPackages::Tool::Collectible::CollectibleViewModel*>;
    CollectibleVMInitEvent m_OnInit;

    /// Listens to m_OnInit for as long as the adapter lives.
    void AddListener(std::function<void(QuilloPackages::Tool::Collectible::CollectibleViewModel*)> listener);

protected:
    void OnInitialization(QuilloPackages::Tech::Structure::FabricRetailer& retailer) override;
    void OnViewModelsReady() override;

private:
    QuilloPackages::Tool::Collectible::CollectibleViewModel* m_CollectibleViewModel = nullptr;
    std::vector<Subscription> m_Listeners;
};
