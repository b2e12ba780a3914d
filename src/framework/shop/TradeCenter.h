#pragma once
#include <functional>
#include <set>
#include <vector>

#include "framework/shop/TradeInfo.h"
#include "framework/structure/Service.h"

namespace QuilloPackages::Tool::Collectible {
class CollectibleViewModel;
}

namespace QuilloPackages::Tech::Trade {

/// Prices one collectible in another by the shipped trade rates, through intermediate rates when there is no
/// direct one, and makes the exchange.
class TradeCenter : public Structure::Service<Tool::Collectible::CollectibleViewModel> {
public:
    /// Applied to a found price, e.g. to raise it with each purchase.
    using PriceFunction = std::function<double(double)>;

    /// The price in `from` of `amount` of `to`; NaN when no rate leads there.
    double ConversionFor(int from, int to, double amount, const PriceFunction& func = {}) const;
    /// Whether a price exists and the `from` collectible can pay it.
    bool CanAfford(int from, int to, double amount, const PriceFunction& func = {}) const;
    /// Pays the price in `from` and grants `amount` of `to` (both soft collects), when it can be afforded.
    void Convert(int from, int to, double amount, const PriceFunction& func = {});

    const std::vector<TradeInfo>& info() const { return m_Info; }

protected:
    /// Takes the store's rates, leaving out (with an error line naming their file) those naming a collectible
    /// that does not exist and rates of zero or less.
    void OnInitializationComplete() override;

private:
    double RateFor(int from, int to, std::set<int>& visited) const;

    std::vector<TradeInfo> m_Info;
};

}  // namespace QuilloPackages::Tech::Trade
