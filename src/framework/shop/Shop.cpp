/*
 * Holds which categories the shop sells, which one and which of its pages are on show, and the
 * counters of visits and purchases. The config and progress records are loaded first, FillTags
 * then selects the categories and reports the shop ready, and Show and Hide open and end a
 * session. Changing the category rebuilds the page list and then raises categoryChanged, which is
 * how listeners follow the shop. Without records the counters stay untouched and the category list
 * stays empty.
 */
#include "framework/shop/Shop.h"

#include <algorithm>
#include <cmath>

#include "framework/collectible/Category.h"
#include "framework/data/Database.h"
#include "framework/data/RecordTypes.h"
#include "platform/core/Log.h"

namespace QuilloPackages::Meta::Shop {

namespace {
// The session timer never runs out in practice: 2^31 seconds.
constexpr float c_ShopSessionSeconds = 2147483648.0f;
}  // namespace

void Shop::InitializeViewModel() {
    const auto records = Tool::Data::Database::FillProgressData<ShopProgress>();
    if (!records || records->empty()) {
        Debug::LogError("Database/Config/" + ShopConfig::FullName() + ".json: no shop config; the shop stays empty");
        return;
    }
    // Only the first progress record is used, and the config is taken from it, so the two belong
    // together.
    m_Progress = records->front();
    m_Config = m_Progress->GetConfig();
    m_ShopDurationTimer.duration = c_ShopSessionSeconds;
    m_TimerTicked = m_ShopDurationTimer.Ticked.Subscribe([this](auto*) { OnShopTimerTicked(); });
}

void Shop::DisposeManaged() {
    // The subscription goes first, so nothing raised while the timer stops can reach the counters.
    m_TimerTicked.Reset();
    m_ShopDurationTimer.ForceStop();
    m_FullCategoryList.clear();
    m_Pages.clear();
    m_Category = nullptr;
}

// The config sets the order: ids 3, 1 against categories 1, 2, 3 give the list 3, 1, and category
// 2 is left out without a message. Readiness is reported last, once the members in use are
// settled.
void Shop::FillTags(const std::vector<Category*>& categories) {
    m_FullCategoryList.clear();
    for (int id : m_Config ? m_Config->categoryIds : std::vector<int>{}) {
        const auto found =
            std::find_if(categories.begin(), categories.end(), [id](Category* c) { return c->Id() == id; });
        if (found == categories.end()) {
            Debug::LogError("Database/Config/" + ShopConfig::FullName() + ".json: category " + std::to_string(id) +
                            " is no category with members; left out of the shop");
            continue;
        }
        m_FullCategoryList.push_back(*found);
    }
    InitialiseCurrentlyUsedCollectible();
    OnInitializationComplete();
}

// Gives each main tag with nothing in use its first owned member. Tags in use are gathered in a
// pass of their own: if the first category of a tag has nothing in use but the second has, a
// single pass would equip a second member for that tag.
void Shop::InitialiseCurrentlyUsedCollectible() {
    std::vector<int> equippedTags;
    for (Category* category : m_FullCategoryList)
        if (category->CurrentlyUsedCollectible()) equippedTags.push_back(category->MainTag());
    for (Category* category : m_FullCategoryList) {
        if (std::find(equippedTags.begin(), equippedTags.end(), category->MainTag()) != equippedTags.end()) continue;
        const auto& members = category->Collectibles();
        const auto owned =
            std::find_if(members.begin(), members.end(), [](ICollectible* m) { return m->IsMaxedOut(); });
        // The tag stays open here, so a later category with the same tag can still supply the
        // member.
        if (owned == members.end()) continue;
        category->SelectCollectible(*owned);
        equippedTags.push_back(category->MainTag());
    }
}

void Shop::SetCategory(Category* category) {
    Category* previous = m_Category;
    m_Category = std::find(m_FullCategoryList.begin(), m_FullCategoryList.end(), category) != m_FullCategoryList.end()
                     ? category
                     : nullptr;
    // The pages must be rebuilt before the event, because listeners read Pages and SubTagIndex
    // while handling it.
    SetPageList(m_Category);
    categoryChanged.Invoke(previous, m_Category);
}

void Shop::SetCategory(int categoryId) {
    const auto found = std::find_if(m_FullCategoryList.begin(), m_FullCategoryList.end(),
                                    [categoryId](Category* c) { return c->Id() == categoryId; });
    SetCategory(categoryId >= 0 && found != m_FullCategoryList.end() ? *found : nullptr);
}

void Shop::SetPageList(Category* category) {
    m_Pages.clear();
    m_SubTagIndex = 0;
    if (!category) return;
    for (Category* candidate : m_FullCategoryList)
        if (candidate->MainTag() == category->MainTag()) m_Pages.push_back(candidate);
    auto first = [this](auto&& test) {
        const auto found = std::find_if(m_Pages.begin(), m_Pages.end(), test);
        return found == m_Pages.end() ? -1 : int(found - m_Pages.begin());
    };
    const int inUse = first([](Category* page) { return page->CurrentlyUsedCollectible() != nullptr; });
    const int owning = first([](Category* page) {
        const auto& members = page->Collectibles();
        return std::any_of(members.begin(), members.end(), [](ICollectible* m) { return m->IsMaxedOut(); });
    });
    // The page with a member in use wins, then the first page with an owned member, then page 0.
    // With three pages, none in use and only the second owning something, the index is 1; the -1
    // for "none found" becomes 0.
    m_SubTagIndex = inUse >= 0 ? inUse : std::max(owning, 0);
}

// ChangePage stores its index unchecked, so the range is tested here and an index outside it gives
// null.
Shop::Category* Shop::Page() const {
    if (m_Pages.empty()) return m_Category;
    return m_SubTagIndex >= 0 && size_t(m_SubTagIndex) < m_Pages.size() ? m_Pages[size_t(m_SubTagIndex)] : nullptr;
}

void Shop::Show() {
    if (m_Progress) {
        ++m_Progress->moduleOpenCount;
        // Cleared before the timer starts, since each tick compares the elapsed time with this
        // count.
        m_Progress->lastOpeningTotalSecondSpentInShop = 0;
    }
    m_ShopDurationTimer.Start(c_ShopSessionSeconds);
    SetCategory(m_FullCategoryList.empty() ? nullptr : m_FullCategoryList.front());
}

void Shop::Hide() {
    m_ShopDurationTimer.Stop();
    SetCategory(nullptr);
}

// Ticks may come more often than once a second; the count moves only when a new whole second is
// reached. With 2 counted, a tick at 2.6 does nothing, and one at 3.1 sets 3 and adds one to the
// total.
void Shop::OnShopTimerTicked() {
    if (!m_Progress) return;
    const float seconds = m_ShopDurationTimer.past;
    if (seconds < float(m_Progress->lastOpeningTotalSecondSpentInShop + 1)) return;
    m_Progress->lastOpeningTotalSecondSpentInShop = int(std::floor(seconds));
    ++m_Progress->totalSecondSpentInShop;
}

void Shop::Collect() {
    if (m_Progress) ++m_Progress->numberOfPurchaseDone;
}

void Shop::IncreaseRvWatchedCount() {
    if (m_Progress) ++m_Progress->rewardedVideoWatched;
}

// Resets the categories only; the progress counters and the category on show stay as they are.
void Shop::Reset() {
    for (Category* category : m_FullCategoryList) category->Reset();
}

Shop::ICollectible* Shop::GetCurrentlyUsedCollectibleFor(int mainLabel) const {
    for (Category* category : m_FullCategoryList)
        if (category->MainTag() == mainLabel)
            if (ICollectible* used = category->CurrentlyUsedCollectible()) return used;
    return nullptr;
}

double Shop::GetCollectibleAmountFor(int mainLabel) const {
    double sum = 0;
    for (Category* category : m_FullCategoryList)
        if (category->MainTag() == mainLabel)
            for (ICollectible* member : category->Collectibles()) sum += member->Amount();
    return sum;
}

}  // namespace QuilloPackages::Meta::Shop

REGISTER_RECORD(ShopConfig, QuilloPackages::Meta::Shop::ShopConfig)
REGISTER_RECORD(ShopProgress, QuilloPackages::Meta::Shop::ShopProgress)
