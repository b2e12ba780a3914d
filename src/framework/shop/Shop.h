#pragma once
#include <memory>
#include <vector>

#include "framework/shop/ShopConfig.h"
#include "framework/structure/Timer.h"
#include "framework/structure/ViewModel.h"

namespace QuilloPackages::Tool::Collectible {
class Category;
class ICollectible;
}  // namespace QuilloPackages::Tool::Collectible

namespace QuilloPackages::Meta::Shop {

/// The shop's state: its categories in shop order, the category and page on show, and its counters. It is
/// ready once the shop service has handed it the categories (FillTags).
class Shop : public Tech::Structure::ViewModel {
public:
    using Category = Tool::Collectible::Category;
    using ICollectible = Tool::Collectible::ICollectible;

    /// (previous, current); either may be null.
    Event<Category*, Category*> categoryChanged;

    Category* CurrentCategory() const { return m_Category; }
    /// The categories sharing the current category's main tag, in shop order.
    const std::vector<Category*>& Pages() const { return m_Pages; }
    int SubTagIndex() const { return m_SubTagIndex; }
    const std::vector<Category*>& fullCategoryList() const { return m_FullCategoryList; }

    /// The shop's categories: those of the config's ids, in its order; an id without a category is an error
    /// line naming the config file, and is left out.
    void FillTags(const std::vector<Category*>& categories);
    void SetCategory(Category* category);
    /// A negative id, or one not in the shop, sets none.
    void SetCategory(int categoryId);
    /// The page on show: Pages()[SubTagIndex()], or the category when there are no pages.
    Category* Page() const;
    void ChangePage(int index) { m_SubTagIndex = index; }
    /// Opening: counts it, restarts the session's seconds and shows the first category.
    void Show();
    void Hide();
    /// One purchase more.
    void Collect();
    void IncreaseRvWatchedCount();
    void Reset();
    /// The member in use of the first category of that main tag that has one; null otherwise.
    ICollectible* GetCurrentlyUsedCollectibleFor(int mainLabel) const;
    /// The sum of the amounts of every member of every category of that main tag.
    double GetCollectibleAmountFor(int mainLabel) const;

    int RewardPackId() const { return m_Config ? m_Config->packDataId : 0; }
    int NumberOfPurchaseDone() const { return m_Progress ? m_Progress->numberOfPurchaseDone : 0; }
    int ModuleOpenCount() const { return m_Progress ? m_Progress->moduleOpenCount : 0; }
    int RewardedVideoWatched() const { return m_Progress ? m_Progress->rewardedVideoWatched : 0; }
    int TotalSecondSpentInShop() const { return m_Progress ? m_Progress->totalSecondSpentInShop : 0; }
    int LastOpeningTotalSecondSpentInShop() const {
        return m_Progress ? m_Progress->lastOpeningTotalSecondSpentInShop : 0;
    }

protected:
    void InitializeViewModel() override;
    void DisposeManaged() override;

private:
    void SetPageList(Category* category);
    void InitialiseCurrentlyUsedCollectible();
    void OnShopTimerTicked();

    Category* m_Category = nullptr;
    std::vector<Category*> m_Pages;
    int m_SubTagIndex = 0;
    std::vector<Category*> m_FullCategoryList;
    std::shared_ptr<ShopConfig> m_Config;
    std::shared_ptr<ShopProgress> m_Progress;
    Tech::Times::Timer m_ShopDurationTimer;
    Subscription m_TimerTicked;
};

}  // namespace QuilloPackages::Meta::Shop
