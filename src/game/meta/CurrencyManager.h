#pragma once
#include "framework/structure/SingletonMB.h"
#include "platform/core/Event.h"

namespace QuilloPackages::Tool::Collectible {
class CollectibleViewModel;
}

/// The coin wallet. The balance is the amount of one collectible of the framework's collectible view model
/// (saved with the data store); coins that arrive before the view model exists, or that an end screen is to
/// reveal first, are parked in the preference "currency" until the next Refresh.
class CurrencyManager : public SingletonMB<CurrencyManager> {
public:
    /// (new balance, change); raised on every addition, parked or not, and on every Refresh.
    using CurrencyModifedHandler = Event<int, int>;
    static inline CurrencyModifedHandler onCurrencyModified;

    static constexpr const char* c_CurrencyKey = "currency";
    /// Config id of the currency collectible.
    int m_CurrencyCollectibleId = 1;

    /// Parked coins (0 when none).
    int PlayerPrefsCurrencyAmount() const;
    void SetPlayerPrefsCurrencyAmount(int amount) const;
    /// The balance last read from the collectible, truncated toward zero; 0 until the view model arrives.
    int CurrencyAmount() const { return m_CurrencyAmount; }

    /// Adds coins (removes them when negative). Delayed, or before the view model exists, they are parked.
    void AddCurrency(int amount, bool delay);
    /// Moves the parked coins into the collectible and reads the balance again; nothing before the view model.
    void Refresh();
    /// The collectible view model is ready: takes it and refreshes.
    void OnCollectibleViewModelInitialized(QuilloPackages::Tool::Collectible::CollectibleViewModel* viewModel);
    /// Parks 1000 coins, as an earlier version of the game kept them: a tool for testing that path.
    void AddLegacyCurency() const;
    /// Reads the balance from the collectible again, leaving parked coins parked: payments made straight on
    /// the collectible (the shop's) show at once. Nothing before the view model.
    void ReadBalance();

    void Visit(Archive& archive) override;

private:
    /// A payment made straight on the collectible (the shop's): the balance and its listeners learn of it at once.
    void OnCollectibleChanged(int configId);

    QuilloPackages::Tool::Collectible::CollectibleViewModel* m_CollectibleViewModel = nullptr;
    int m_CurrencyAmount = 0;
    /// Set while this wallet changes the collectible itself, which announces the change its own way.
    bool m_Collecting = false;
    Subscription m_CollectibleChanged;
};
