/*
 * Drives the shop screen from configs written to a temporary store through to coins spent and
 * skins granted. The fixture writes the configs, starts the store, registers models and services
 * with the retailer, builds the screen by hand and runs one frame so the view can bind. Tests then
 * open the view, call PlayCollect and read the amounts back from the collectible model. Config
 * choices are fixture members read during SetUp, so a derived fixture has to change them before
 * calling the base SetUp. The trade rates are also tested alone, with a store and retailer of
 * their own.
 */
#include "framework/shop/ShopView.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "framework/collectible/Category.h"
#include "framework/collectible/CollectibleViewModel.h"
#include "framework/data/StoreFolders.h"
#include "framework/shop/CollectibleTile.h"
#include "framework/shop/Shop.h"
#include "framework/shop/ShopPurchaseData.h"
#include "framework/shop/ShopService.h"
#include "framework/shop/SubTagView.h"
#include "framework/shop/TradeCenter.h"
#include "framework/structure/FabricFacade.h"
#include "framework/structure/FabricRetailer.h"
#include "framework/structure/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

using namespace QuilloPackages::Meta::Shop;
using nlohmann::json;
using QuilloPackages::Tech::Structure::FabricRetailer;
using QuilloPackages::Tech::Trade::TradeCenter;
using QuilloPackages::Tech::Trade::TradeInfo;
using QuilloPackages::Tool::Collectible::CategoryConfig;
using QuilloPackages::Tool::Collectible::CollectibleConfig;
using QuilloPackages::Tool::Collectible::CollectibleViewModel;
using QuilloPackages::Tool::Collectible::ICollectible;

namespace {

// Labels 10 and 11 are also those of category 200, and nothing else in the configs links a skin to
// its category. A maximum of 1 means a skin is either owned or not.
json Skin(int id, double owned) {
    return {
        {"id", id}, {"name", fmt::format("Skin{}", id)}, {"baseAmount", owned}, {"maxAmount", 1}, {"labels", {10, 11}}};
}

/// A shop of one category (200: skins 100 to 104, 100 owned) sold for coins (collectible 1) at 100 each, the
/// price growing by half of it with each purchase; its screen with a tile per skin.
class ShopViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Store.WriteInfo(
            {CollectibleConfig::FullName(), CategoryConfig::FullName(), TradeInfo::FullName(), ShopConfig::FullName()},
            {QuilloPackages::Tool::Collectible::PlainProgress::FullName(),
             QuilloPackages::Tool::Collectible::CategoryProgress::FullName(), ShopProgress::FullName()});
        m_Store.WriteConfigs(ShopConfig::FullName(), json::array({{{"id", 500}, {"categoryIds", m_CategoryIds}}}));
        m_Store.WriteConfigs(
            CategoryConfig::FullName(),
            json::array(
                {{{"id", 200}, {"name", "Common"}, {"labels", {10, 11}}, {"multiplier", 1.5}, {"currencyId", 1}}}));
        // Targets and rates are parallel arrays: the rate at one position prices the target at the
        // same position, per unit, in collectible 1.
        m_Store.WriteConfigs(TradeInfo::FullName(), json::array({{{"id", 400},
                                                                  {"convertibleSourceId", 1},
                                                                  {"convertibleRef", m_TradeTargets},
                                                                  {"conversionRate", m_TradeRates}}}));
        json collectibles = json::array({{{"id", 1}, {"name", "Coins"}, {"baseAmount", m_Coins}}});
        for (int id = 100; id <= 104; ++id) {
            // Skin 100 is owned whatever m_Owned says. With m_Owned at 1 it is the only one; with
            // 3 the owned skins would be 100, 101 and 102.
            collectibles.push_back(Skin(id, id == 100 || id < 100 + m_Owned ? 1 : 0));
            if (id == m_BrokenSkin) collectibles.back()["prefab"] = "Skins/Missing";
        }
        m_Store.WriteConfigs(CollectibleConfig::FullName(), collectibles);
        // Every config has to be written by now, as the models below work from what the store
        // holds.
        m_Store.Start();

        GameObject::Create("TimeManager")->AddComponent<QuilloPackages::Tech::Times::TimeManager>();
        // Registration has to come before the first frame, when the view looks for its models and
        // services.
        m_Retailer.AddViewModel(m_Collectibles);
        m_Retailer.AddViewModel(m_Shop);
        m_Retailer.AddService(m_Trade);
        m_Retailer.AddService(m_ShopService);

        GameObject* screen = GameObject::Create("Shop");
        // Kept inactive while the view's fields are filled in, so it cannot start with a missing
        // tile parent, template or button.
        screen->SetActive(false);
        RectTransform* root = UiBuild::Stretch(*screen, "View");
        root->gameObject()->AddComponent<CanvasGroup>();
        m_View = root->gameObject()->AddComponent<ShopView>();
        m_View->tagView = UiBuild::Stretch(*root->gameObject(), "Tiles")->transform();
        GameObject* templates = GameObject::Create("Templates");
        // The template's parent is never activated, so the template itself does not run as a tile;
        // it is only there for the view to make tiles from.
        templates->SetActive(false);
        RectTransform* tile = UiBuild::AddRect(*templates, "Tile");
        tile->gameObject()->AddComponent<CollectibleTile>();
        m_View->tilePrefab = tile->gameObject();
        RectTransform* buy = UiBuild::Stretch(*root->gameObject(), "Buy");
        m_View->buttonPayment = UiBuild::AddButton(buy, "", 40, Color::white, [] {});
        // Relies on AddButton placing its label as the first child; another child put before it
        // would leave this null and break PriceText().
        m_View->buttonPaymentText = buy->transform()->GetChild(0)->gameObject()->GetComponent<Label>();
        m_View->nextPage =
            UiBuild::AddButton(UiBuild::Stretch(*root->gameObject(), "Next"), ">", 40, Color::white, [] {});
        screen->SetActive(true);
        // The view binds itself to the program's fabric when it starts.
        m_Engine.RunFrames(1);
    }
    // The retailer belongs to the facade and outlives the fixture, so it is emptied before the
    // models and services registered with it are destroyed.
    void TearDown() override { m_Retailer.Clear(); }
    double Coins() const { return m_Collectibles.FindWithConfigId(1)->Amount(); }
    // Amounts are 0 or 1 here, so their sum is the number of skins owned.
    int Owned() const {
        int owned = 0;
        for (int id = 100; id <= 104; ++id) owned += int(m_Collectibles.FindWithConfigId(id)->Amount());
        return owned;
    }
    std::string PriceText() const { return m_View->buttonPaymentText->text(); }

    json m_CategoryIds = {200};
    json m_TradeTargets = {200};
    json m_TradeRates = {100};
    double m_Coins = 10000;
    int m_Owned = 1;
    /// A skin whose racer template does not load.
    int m_BrokenSkin = 0;
    StoreFolders m_Store;
    Engine m_Engine;
    CollectibleViewModel m_Collectibles;
    Shop m_Shop;
    TradeCenter m_Trade;
    ShopService m_ShopService;
    FabricRetailer& m_Retailer = QuilloPackages::Tech::Structure::FabricFacade::Retailer();
    ShopView* m_View = nullptr;
};

// The increase is half of the first price, not of the last one: 100, 150, 200, 250, where
// compounding would make the third 225. From 10000 coins that leaves 9900, 9750, 9550 and 9300.
// Without roulette data PlayCollect completes within the call, so coins and skins can be read
// straight after it.
TEST_F(ShopViewTest, EachPurchaseGrantsANewSkinAndRaisesThePriceInItsCategory) {
    m_View->Open();
    const struct {
        const char* price;
        double coinsAfter;
    } purchases[] = {{"100", 9900}, {"150", 9750}, {"200", 9550}, {"250", 9300}};
    int owned = 1;
    for (const auto& purchase : purchases) {
        EXPECT_EQ(PriceText(), std::string(ShopView::c_BuyFormat) + purchase.price);
        m_View->PlayCollect();
        EXPECT_EQ(Coins(), purchase.coinsAfter);
        EXPECT_EQ(Owned(), ++owned) << "a fresh category grants from its first purchase";
    }
    EXPECT_EQ(m_Shop.NumberOfPurchaseDone(), 4);
}

TEST_F(ShopViewTest, TheRouletteHighlightsOnlySkinsNotOwnedAndLandsOnTheOneGranted) {
    ShopPurchaseData roulette;
    roulette.duration = 1;
    // The time between highlights grows from 0.05 to 0.2 over the run, so the roulette slows down
    // before it stops.
    roulette.tickRateCurve = AnimationCurve({{0, 0.05f}, {1, 0.2f}});
    m_View->shopPurchaseData = &roulette;
    m_View->Open();
    // A fixed seed makes the draw the same on each run.
    Random::InitState(11);
    SubTagView* page = m_View->CurrentPageView();
    ASSERT_NE(page, nullptr);
    // Null when no tile is selected, which can happen between highlights, so callers test it
    // before use.
    auto highlighted = [page]() -> const ICollectible* {
        for (const CollectibleTile* tile : page->tiles())
            if (tile->IsSelected()) return tile->Collectible();
        return nullptr;
    };
    m_View->PlayCollect();
    EXPECT_TRUE(m_View->RouletteRunning());
    const ICollectible* last = nullptr;
    while (m_View->RouletteRunning()) {
        m_Engine.RunFrames(1);
        // The frame just run may have ended the roulette, so it is asked again; only highlights
        // shown while it still runs are recorded.
        if (m_View->RouletteRunning() && highlighted()) {
            last = highlighted();
            EXPECT_NE(last->Id(), 100) << "the owned skin is never offered";
        }
    }
    ASSERT_NE(last, nullptr);
    // Amounts were 0 for each skin it may stop on, so 1 here means this skin was the one granted,
    // and the total of 2 below shows that no other was.
    EXPECT_EQ(last->Amount(), 1) << "the last highlight is the skin granted";
    EXPECT_EQ(Owned(), 2);
}

TEST_F(ShopViewTest, AFullCategoryRefusesToSell) {
    // Skin 100 is owned from the start, so these four fill the category.
    for (int id = 101; id <= 104; ++id) m_Collectibles.FindWithConfigId(id)->CollectDelta(1, true);
    m_View->Open();
    EXPECT_FALSE(m_View->buttonPayment->interactable());
    // Called directly, past the disabled button, to show that the refusal is in PlayCollect
    // itself: no coins leave and no purchase is counted.
    m_View->PlayCollect();
    EXPECT_EQ(Coins(), 10000);
    EXPECT_EQ(m_Shop.NumberOfPurchaseDone(), 0);
}

TEST_F(ShopViewTest, WithoutTheCoinsTheBuyButtonTakesNoPress) {
    // Leaves 50 of the 10000 coins, under the first price of 100.
    m_Collectibles.FindWithConfigId(1)->CollectDelta(-9950, true);
    m_View->Open();
    EXPECT_FALSE(m_View->buttonPayment->interactable());
}

/// Shipped data that names what does not exist, or a price of nothing.
class ShopBadDataTest : public ShopViewTest {
protected:
    // Sets up four faults: category 999 and trade target 777 do not exist, category 200 has a rate
    // of 0, and skin 104 has a prefab that does not load. The valid entries sit after the bad ones
    // in their lists, so skipping a bad one must not stop the reading.
    void SetUp() override {
        m_CategoryIds = {999, 200};
        m_TradeTargets = {777, 200};
        m_TradeRates = {50, 0};
        m_BrokenSkin = 104;
        ShopViewTest::SetUp();
    }
    // A member, not a local, so it is already capturing when SetUp loads the configs and the
    // errors are logged.
    LogCapture m_Log;
};

TEST_F(ShopBadDataTest, EachFaultIsOneLineNamingItsFileAndTheRestOfTheShopWorks) {
    EXPECT_EQ(m_Log.Count(LogLevel::Error, "QuilloPackages.Meta.Shop.ShopConfig.json: category 999"), 1);
    EXPECT_EQ(
        m_Log.Count(
            LogLevel::Error,
            "QuilloPackages.Tech.Trade.TradeInfo.json: QuilloPackages.Tech.Trade.TradeInfo id 400: its target 777"),
        1);
    EXPECT_EQ(
        m_Log.Count(LogLevel::Error,
                    "TradeInfo.json: QuilloPackages.Tech.Trade.TradeInfo id 400: the price of 200 is not above 0"),
        1);
    EXPECT_EQ(m_Log.Count(
                  LogLevel::Error,
                  "QuilloPackages.Tool.Collectible.CollectibleConfig.json: "
                  "QuilloPackages.Tool.Collectible.CollectibleConfig id 104: its prefab 'Skins/Missing' does not load"),
              1);
    // Together with the four checks above, this shows that each fault is logged once and nothing
    // else is.
    EXPECT_EQ(m_Log.Count(LogLevel::Error), 4);
    // Of categories 999 and 200 only the second remains, holding skins 100 to 103.
    ASSERT_EQ(m_Shop.fullCategoryList().size(), 1u);
    EXPECT_EQ(m_Shop.fullCategoryList().front()->Collectibles().size(), 4u) << "the skin without a racer is left out";
    m_View->Open();
    EXPECT_EQ(PriceText(), std::string(ShopView::c_BuyFormat) + "-") << "no price: the skins cannot be bought";
    EXPECT_FALSE(m_View->buttonPayment->interactable());
    m_View->PlayCollect();
    EXPECT_EQ(Coins(), 10000);
}

TEST(TradeCenterTest, RatesLeadThroughOtherSourcesAndNeverLoop) {
    StoreFolders store;
    store.WriteInfo({CollectibleConfig::FullName(), TradeInfo::FullName()},
                    {QuilloPackages::Tool::Collectible::PlainProgress::FullName()});
    json configs = json::array();
    for (int id : {1, 2, 3, 4}) configs.push_back({{"id", id}, {"name", fmt::format("C{}", id)}, {"baseAmount", 0}});
    store.WriteConfigs(CollectibleConfig::FullName(), configs);
    // 1 buys 2 at 10; 2 buys 3 at 4; 3 buys 2 back at 1 (a loop); nothing buys 4.
    store.WriteConfigs(
        TradeInfo::FullName(),
        json::array({{{"id", 1}, {"convertibleSourceId", 1}, {"convertibleRef", {2}}, {"conversionRate", {10}}},
                     {{"id", 2}, {"convertibleSourceId", 2}, {"convertibleRef", {3}}, {"conversionRate", {4}}},
                     {{"id", 3}, {"convertibleSourceId", 3}, {"convertibleRef", {2}}, {"conversionRate", {1}}}}));
    store.Start();
    Engine engine;
    CollectibleViewModel collectibles;
    TradeCenter trade;
    // Local rather than the facade's, and declared after what it registers so that it is destroyed
    // first.
    FabricRetailer retailer;
    retailer.AddViewModel(collectibles);
    retailer.AddService(trade);
    // A price is the amount times the rate of the last step: 3 of C2 cost 3 × 10 = 30, and 2 of C3
    // cost 2 × 4 = 8 even from C1, as the 10 of the first step is not multiplied in. Where no
    // route exists the price is NaN, and the search from 3 has to end although 2 and 3 lead to
    // each other.
    const struct {
        int from, to;
        double amount, price;
    } rows[] = {
        {1, 2, 3, 30},
        {2, 3, 2, 8},
        {1, 3, 2, 8},  // through 2: the price is 2's own
        {1, 4, 1, std::nan("")},
        {3, 4, 1, std::nan("")},  // 3 → 2 → 3 … ends
    };
    for (const auto& row : rows) {
        const double price = trade.ConversionFor(row.from, row.to, row.amount);
        // NaN is not equal to itself, so those rows need a test of their own.
        if (std::isnan(row.price))
            EXPECT_TRUE(std::isnan(price)) << row.from << " to " << row.to;
        else
            EXPECT_DOUBLE_EQ(price, row.price) << row.from << " to " << row.to;
    }
    collectibles.Collect(1, 25);
    EXPECT_FALSE(trade.CanAfford(1, 2, 3));
    // A conversion is all or nothing: 25 would pay for 2 units, but asking for 3 grants none.
    trade.Convert(1, 2, 3);
    EXPECT_EQ(collectibles.FindWithConfigId(2)->Amount(), 0) << "refused: 25 does not pay 30";
    // 2 × 10 = 20 is within the 25 held, so 5 remain and 2 arrive.
    trade.Convert(1, 2, 2);
    EXPECT_EQ(collectibles.FindWithConfigId(1)->Amount(), 5);
    EXPECT_EQ(collectibles.FindWithConfigId(2)->Amount(), 2);
}

TEST_F(ShopViewTest, OpeningCountsAndRestartsTheSessionSeconds) {
    m_View->Open();
    m_Engine.RunFrames(100);
    EXPECT_GE(m_Shop.LastOpeningTotalSecondSpentInShop(), 1);
    m_View->Close();
    m_View->Open();
    EXPECT_EQ(m_Shop.ModuleOpenCount(), 2);
    // No frame has run since the second opening, so the count is exactly 0, while the number of
    // openings carries on to 2.
    EXPECT_EQ(m_Shop.LastOpeningTotalSecondSpentInShop(), 0);
}

}  // namespace
