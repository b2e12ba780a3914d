#pragma once
#include <limits>
#include <string>
#include <vector>

#include "framework/data/Data.h"

namespace QuilloPackages::Tool::Collectible {

using Data::Config;
using Data::RecordArchive;

/// Something the player can own: the coins, a skin. Shipped content.
class CollectibleConfig : public Config {
public:
    static std::string FullName() { return "QuilloPackages.Tool.Collectible.CollectibleConfig"; }
    /// Name of a sprite resource.
    std::string icon;
    /// Resource path of an object template.
    std::string prefab;
    /// HTML colour text.
    std::string color;
    /// A disabled config makes no collectible.
    bool enable = true;
    /// The amount a new player starts with.
    double baseAmount = 0;
    double maxAmount = std::numeric_limits<double>::max();
    /// Ids of label configs: the collectible's tags.
    std::vector<int> labels;
    void Visit(RecordArchive& archive) override;
};

/// A collectible made of others.
class CompositeCollectibleConfig : public CollectibleConfig {
public:
    static std::string FullName() { return "QuilloPackages.Tool.Collectible.CompositeCollectibleConfig"; }
    std::vector<int> collectiblesIds;
    void Visit(RecordArchive& archive) override;
};

/// A pack grants fixed amounts of its members.
class PackConfig : public CompositeCollectibleConfig {
public:
    static std::string FullName() { return "QuilloPackages.Tool.Collectible.PackConfig"; }
    /// One per member.
    std::vector<int> amounts;
    void Visit(RecordArchive& archive) override;
};

/// Grants one member picked by weight.
class WeightedRandomCollectibleConfig : public CompositeCollectibleConfig {
public:
    static std::string FullName() { return "QuilloPackages.Tool.Collectible.WeightedRandomCollectibleConfig"; }
    /// One per member.
    std::vector<float> weights;
    int overrideId = 0;
    /// A member once granted is not picked again.
    bool excludePickedElements = false;
    int fallbackId = 0;
    void Visit(RecordArchive& archive) override;
};

/// A page of the shop: grants one not-yet-owned member at random. Its members are the collectibles tagged with
/// every one of its labels.
class CategoryConfig : public CollectibleConfig {
public:
    static std::string FullName() { return "QuilloPackages.Tool.Collectible.CategoryConfig"; }
    int row = 2;
    int column = 3;
    /// Price growth per purchase.
    float multiplier = 1;
    /// Shown instead of a price when the category is not bought with currency.
    std::string purchasableText;
    /// Id of the currency collectible it is bought with; 0 or less: not bought with currency.
    int currencyId = 0;
    int fallbackId = 0;
    void Visit(RecordArchive& archive) override;
};

/// A named tag.
class LabelConfig : public Config {
public:
    static std::string FullName() { return "QuilloPackages.Tool.Collectible.LabelConfig"; }
};

}  // namespace QuilloPackages::Tool::Collectible
