#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "framework/collectible/CollectibleConfigs.h"

namespace QuilloPackages::Tool::Collectible {

/// The owned amount of one collectible. A new record's amount is NaN until it is bound to its config, which
/// sets the config's base amount; a bound amount always lies in [0, maxAmount].
template <class T> class CollectibleProgress : public Data::ProgressOf<T> {
public:
    static std::string FullName() {
        return "QuilloPackages.Tool.Collectible.CollectibleProgress`1[" + T::FullName() + "]";
    }
    double amount = std::numeric_limits<double>::quiet_NaN();

    void SetConfig(std::shared_ptr<T> config) override {
        Data::ProgressOf<T>::SetConfig(std::move(config));
        const auto& bound = this->GetConfig();
        if (!bound) return;
        amount = std::isnan(amount) ? bound->baseAmount : std::clamp(amount, 0.0, bound->maxAmount);
    }
    void Reset() override {
        amount = std::numeric_limits<double>::quiet_NaN();
        SetConfig(this->GetConfig());
    }
    void Visit(RecordArchive& archive) override {
        Data::ProgressOf<T>::Visit(archive);
        archive.Field("amount", amount);
    }
};

/// Progress of a collectible that grants one member at a time: the member of the next grant and of the last.
template <class T> class RandomCollectibleProgress : public CollectibleProgress<T> {
public:
    int nextId = 0;
    int lastId = 0;
    void Reset() override {
        CollectibleProgress<T>::Reset();
        nextId = lastId = 0;
    }
    void Visit(RecordArchive& archive) override {
        CollectibleProgress<T>::Visit(archive);
        archive.Field("nextId", nextId);
        archive.Field("lastId", lastId);
    }
};

template <class T> class WeightedRandomCollectibleProgress : public RandomCollectibleProgress<T> {
public:
    static std::string FullName() {
        return "QuilloPackages.Tool.Collectible.WeightedRandomCollectibleProgress`1[" + T::FullName() + "]";
    }
    int showCount = 0;
    int pickCount = 0;
    void Reset() override {
        RandomCollectibleProgress<T>::Reset();
        showCount = pickCount = 0;
    }
    void Visit(RecordArchive& archive) override {
        RandomCollectibleProgress<T>::Visit(archive);
        archive.Field("showCount", showCount);
        archive.Field("pickCount", pickCount);
    }
};

/// Progress in a shop category: also the member in use (0 for none) and the purchases made.
class CategoryProgress : public RandomCollectibleProgress<CategoryConfig> {
public:
    static std::string FullName() { return "QuilloPackages.Tool.Collectible.CategoryProgress"; }
    int usedCollectibleId = 0;
    int numberOfPurchaseDone = 0;
    void Visit(RecordArchive& archive) override {
        RandomCollectibleProgress<CategoryConfig>::Visit(archive);
        archive.Field("usedCollectibleId", usedCollectibleId);
        archive.Field("numberOfPurchaseDone", numberOfPurchaseDone);
    }
};

using PlainProgress = CollectibleProgress<CollectibleConfig>;
using PackProgress = CollectibleProgress<PackConfig>;
using WeightedRandomProgress = WeightedRandomCollectibleProgress<WeightedRandomCollectibleConfig>;

}  // namespace QuilloPackages::Tool::Collectible
