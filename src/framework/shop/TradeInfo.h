#pragma once
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "framework/data/Data.h"

namespace QuilloPackages::Tech::Trade {

/// A trade rate: how much of the source collectible one unit of each target costs.
class TradeInfo : public Tool::Data::Config {
public:
    static std::string FullName() { return "QuilloPackages.Tech.Trade.TradeInfo"; }
    int convertibleSourceId = 0;
    std::vector<int> convertibleRef;
    /// Parallel to convertibleRef: amount of the source per unit of the target.
    std::vector<double> conversionRate;

    size_t Count() const { return convertibleRef.size(); }
    /// (target id, rate) at index; (index, NaN) past the end.
    std::pair<int, double> operator[](size_t index) const {
        if (index < convertibleRef.size() && index < conversionRate.size())
            return {convertibleRef[index], conversionRate[index]};
        return {int(index), std::nan("")};
    }
    void Visit(Tool::Data::RecordArchive& archive) override {
        Config::Visit(archive);
        archive.Field("convertibleSourceId", convertibleSourceId);
        archive.Field("convertibleRef", convertibleRef);
        archive.Field("conversionRate", conversionRate);
    }
};

}  // namespace QuilloPackages::Tech::Trade
