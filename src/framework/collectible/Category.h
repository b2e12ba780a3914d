#pragma once
#include "framework/collectible/RandomCollectible.h"

namespace QuilloPackages::Tool::Collectible {

/// A shop category: its members are the collectibles (other than categories) tagged with all of its labels;
/// a purchase grants one member that is not owned yet, picked uniformly.
class Category : public RandomCollectible<CategoryConfig, CategoryProgress> {
public:
    using RandomCollectible::RandomCollectible;

    void FillComposites(const std::vector<ICollectible*>& collectibles) override;
    /// The random grant, then one more purchase counted (even when nothing could be granted).
    void CollectDelta(double delta, bool isSoftCollect) override;
    /// Every member is owned (also with no members).
    bool IsMaxedOut() const override;

    int MainTag() const { return Config().labels.size() > 0 ? Config().labels[0] : 0; }
    int SecondaryTag() const { return Config().labels.size() > 1 ? Config().labels[1] : 0; }
    int Row() const { return Config().row; }
    int Column() const { return Config().column; }
    float Multiplier() const { return Config().multiplier; }
    const std::string& PurchasableText() const { return Config().purchasableText; }
    int CurrencyId() const { return Config().currencyId; }
    bool IsPurchasable() const { return Config().currencyId > 0; }
    int UsedCollectibleId() const { return progress->usedCollectibleId; }
    int NumberOfPurchaseDone() const { return progress->numberOfPurchaseDone; }
    /// The member in use, or null.
    ICollectible* CurrentlyUsedCollectible() const;
    /// Puts that member in use (null: none).
    void SelectCollectible(const ICollectible* collectible);

protected:
    ICollectible* RandomPick() override;
};

}  // namespace QuilloPackages::Tool::Collectible
