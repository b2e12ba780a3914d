/*
 * Defines the two data records behind Shop: the content it offers and the counters it keeps. Shop
 * loads the progress record and reaches the config through it. Each Visit hands the base class its
 * fields first and then names its own.
 */
#pragma once
#include <string>
#include <vector>

#include "framework/data/Data.h"

namespace QuilloPackages::Meta::Shop {

/// The shop's content: the reward pack of a rewarded video and the categories shown, in order.
class ShopConfig : public Tool::Data::Config {
public:
    // Shop also uses this name to point to the config file in its error lines.
    static std::string FullName() { return "QuilloPackages.Meta.Shop.ShopConfig"; }
    int packDataId = 0;
    // The order here is the order in the shop, and the first usable category is the one shown on
    // opening.
    std::vector<int> categoryIds;

    void Visit(Tool::Data::RecordArchive& archive) override {
        Config::Visit(archive);
        archive.Field("packDataId", packDataId);
        archive.Field("categoryIds", categoryIds);
    }
};

/// The shop's counters, saved with the player's progress.
class ShopProgress : public Tool::Data::ProgressOf<ShopConfig> {
public:
    static std::string FullName() { return "QuilloPackages.Meta.Shop.ShopProgress"; }
    int numberOfPurchaseDone = 0;
    int moduleOpenCount = 0;
    int rewardedVideoWatched = 0;
    // Grows across openings, unlike the next field, which Shop::Show sets back to 0.
    int totalSecondSpentInShop = 0;
    int lastOpeningTotalSecondSpentInShop = 0;

    void Reset() override {
        numberOfPurchaseDone = moduleOpenCount = rewardedVideoWatched = 0;
        totalSecondSpentInShop = lastOpeningTotalSecondSpentInShop = 0;
    }
    void Visit(Tool::Data::RecordArchive& archive) override {
        ProgressOf::Visit(archive);
        archive.Field("numberOfPurchaseDone", numberOfPurchaseDone);
        archive.Field("moduleOpenCount", moduleOpenCount);
        archive.Field("rewardedVideoWatched", rewardedVideoWatched);
        archive.Field("totalSecondSpentInShop", totalSecondSpentInShop);
        archive.Field("lastOpeningTotalSecondSpentInShop", lastOpeningTotalSecondSpentInShop);
    }
};

}  // namespace QuilloPackages::Meta::Shop
