/*
 * Turns the stored trade rates into prices between collectibles and carries out exchanges at those
 * prices. Initialization keeps a filtered copy of the rates, RateFor searches it, and
 * ConversionFor scales the rate found by the amount. CanAfford and Convert both build on that
 * price, with NaN standing for no price throughout.
 */
#include "framework/shop/TradeCenter.h"

#include <cmath>

#include "framework/collectible/CollectibleViewModel.h"
#include "framework/data/Database.h"
#include "framework/structure/FabricPatch.h"
#include "platform/core/Log.h"

namespace QuilloPackages::Tech::Trade {

namespace {
// NaN compares unequal even to itself, so callers must test for it with std::isnan.
const double c_NoPrice = std::nan("");

std::string Where(const TradeInfo& info) {
    return "Database/Config/" + TradeInfo::FullName() + ".json: " + TradeInfo::FullName() + " id " +
           std::to_string(info.id) + ": ";
}
}  // namespace

void TradeCenter::OnInitializationComplete() {
    const auto* collectibles = Model<Tool::Collectible::CollectibleViewModel>();
    m_Info.clear();
    for (const auto& stored :
         Tool::Data::Database::GetData<TradeInfo>().value_or(std::vector<std::shared_ptr<TradeInfo>>{})) {
        if (!collectibles->FindWithConfigId(stored->convertibleSourceId)) {
            Debug::LogError(Where(*stored) + "its source " + std::to_string(stored->convertibleSourceId) +
                            " is no collectible; left out");
            continue;
        }
        // Copying keeps the record's other fields, while its two lists are refilled in step so
        // that they stay parallel.
        TradeInfo kept = *stored;
        kept.convertibleRef.clear();
        kept.conversionRate.clear();
        for (size_t i = 0; i < stored->Count(); ++i) {
            const auto [target, rate] = (*stored)[i];
            if (!collectibles->FindWithConfigId(target)) {
                Debug::LogError(Where(*stored) + "its target " + std::to_string(target) +
                                " is no collectible; left out");
            } else if (!(rate > 0)) {
                // The negated test also catches NaN, which the index operator returns when the
                // list of rates is shorter than that of targets.
                Debug::LogError(Where(*stored) + "the price of " + std::to_string(target) +
                                " is not above 0; left out");
            } else {
                kept.convertibleRef.push_back(target);
                kept.conversionRate.push_back(rate);
            }
        }
        // A source that lost its targets is still kept; a search from it ends in NaN.
        m_Info.push_back(std::move(kept));
    }
}

// Looks for a direct rate first, then goes depth first in list order and takes the first route
// found, not the cheapest. With rates 1 to 2 at 5 and 2 to 3 at 40, going from 1 to 3 gives 40.
// The visited set is shared by all branches, so a source is expanded at most once per search.
double TradeCenter::RateFor(int from, int to, std::set<int>& visited) const {
    // Rates that lead back to a source already on the way would never end.
    if (!visited.insert(from).second) return c_NoPrice;
    const auto info = std::find_if(m_Info.begin(), m_Info.end(),
                                   [from](const TradeInfo& i) { return i.convertibleSourceId == from; });
    if (info == m_Info.end()) return c_NoPrice;
    for (size_t i = 0; i < info->Count(); ++i)
        if ((*info)[i].first == to) return (*info)[i].second;
    // Through another source, the price is that source's: the rate into it does not count.
    for (size_t i = 0; i < info->Count(); ++i) {
        const double onward = RateFor((*info)[i].first, to, visited);
        if (!std::isnan(onward)) return onward;
    }
    return c_NoPrice;
}

// The function gets the price of the whole amount, not of one unit: 3 units at a rate of 40 call
// it once with 120. Without a rate it is not called.
double TradeCenter::ConversionFor(int from, int to, double amount, const PriceFunction& func) const {
    std::set<int> visited;
    const double rate = RateFor(from, to, visited);
    if (std::isnan(rate)) return c_NoPrice;
    return func ? func(amount * rate) : amount * rate;
}

bool TradeCenter::CanAfford(int from, int to, double amount, const PriceFunction& func) const {
    const double price = ConversionFor(from, to, amount, func);
    const auto* collectibles = Model<Tool::Collectible::CollectibleViewModel>();
    // The cost is passed as a negative change, the same value Convert collects.
    return !std::isnan(price) && collectibles && collectibles->CanAfford(from, -price);
}

// The price is worked out once, before anything is collected, so the sum checked is the sum paid
// even if the function depends on earlier purchases. Without a price or enough funds nothing
// changes.
void TradeCenter::Convert(int from, int to, double amount, const PriceFunction& func) {
    const double price = ConversionFor(from, to, amount, func);
    auto* collectibles = Model<Tool::Collectible::CollectibleViewModel>();
    if (std::isnan(price) || !collectibles || !collectibles->CanAfford(from, -price)) return;
    collectibles->Collect(from, -price);
    collectibles->Collect(to, amount);
}

/// Brings the trade rates to the fabric.
class TradePatch : public Structure::FabricPatch {
protected:
    void FillCollections() override { services.push_back(std::make_unique<TradeCenter>()); }
};

}  // namespace QuilloPackages::Tech::Trade

using QuilloPackages::Tech::Trade::TradePatch;
REGISTER_FABRIC_PATCH(TradePatch)
