/*
 * Checks how owned amounts change: bounds, packs, random picks from a category, saving across a
 * restart, short number texts, and the effects that follow a gain. Configs are written to
 * temporary folders, the store reads them, and a view model built on the store holds one
 * collectible per enabled config, found by config id. Changes go through Collect or CollectDelta
 * and are announced by event, which the effect service uses to play effects and refresh counters.
 * The store has to start before a view model is initialised.
 */
#include <gtest/gtest.h>

#include "framework/collectible/Category.h"
#include "framework/collectible/CollectibleFxService.h"
#include "framework/collectible/CollectibleViewModel.h"
#include "framework/collectible/Pack.h"
#include "framework/collectible/ShortNumber.h"
#include "framework/data/StoreFolders.h"
#include "platform/core/Random.h"

using namespace QuilloPackages::Tool::Collectible;
using nlohmann::json;

namespace {
constexpr int c_Coins = 1;
constexpr int c_Gems = 2;
// The label ties skins to the category: the category lists this label, not the skins' ids.
constexpr int c_SkinLabel = 10;
constexpr int c_Pack = 300;
constexpr int c_Category = 200;

/// Coins (300 to start with), gems, three skins owned at amount 1, a pack of 100 coins and 2 gems, and the
/// category of the skins.
class CollectibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Store.WriteConfigs(CollectibleConfig::FullName(),
                             json::array({{{"id", c_Coins}, {"name", "Coins"}, {"baseAmount", 300}},
                                          {{"id", c_Gems}, {"name", "Gems"}, {"maxAmount", 5}},
                                          Skin(101),
                                          Skin(102),
                                          Skin(103),
                                          {{"id", 104}, {"name", "Hidden"}, {"enable", false}}}));
        // The ids and the amounts are matched by position: 100 goes with coins and 2 with gems.
        m_Store.WriteConfigs(
            PackConfig::FullName(),
            json::array(
                {{{"id", c_Pack}, {"name", "Pack"}, {"collectiblesIds", {c_Coins, c_Gems}}, {"amounts", {100, 2}}}}));
        m_Store.WriteConfigs(
            CategoryConfig::FullName(),
            json::array({{{"id", c_Category}, {"name", "Skins"}, {"labels", {c_SkinLabel}}, {"currencyId", c_Coins}}}));
    }
    static json Skin(int id) {
        return {{"id", id}, {"name", "Skin" + std::to_string(id)}, {"maxAmount", 1}, {"labels", {c_SkinLabel}}};
    }
    // Kept out of SetUp so that a test can start the store alone and build its own view model, as
    // the effects test does.
    CollectibleViewModel& Start() {
        m_Store.Start();
        m_ViewModel = std::make_unique<CollectibleViewModel>();
        m_ViewModel->Initialize();
        return *m_ViewModel;
    }
    // Only for ids known to exist: FindWithConfigId gives null for a disabled or unknown config,
    // and that is dereferenced here.
    double Amount(int id) const { return m_ViewModel->FindWithConfigId(id)->Amount(); }
    Category& Skins() const { return *dynamic_cast<Category*>(m_ViewModel->FindWithConfigId(c_Category)); }

    StoreFolders m_Store;
    // Declared after the store so that it is destroyed first, while the database it works on is
    // still open.
    std::unique_ptr<CollectibleViewModel> m_ViewModel;
};

TEST_F(CollectibleTest, AmountsStartAtTheBaseAndStayWithinBounds) {
    CollectibleViewModel& collectibles = Start();
    EXPECT_TRUE(collectibles.IsReady());
    EXPECT_EQ(collectibles.FindWithConfigId(104), nullptr);  // disabled
    EXPECT_EQ(Amount(c_Coins), 300);

    std::vector<double> deltas;
    Subscription watching =
        collectibles.collectibleAmountChanged.Subscribe([&](ICollectible*, double delta) { deltas.push_back(delta); });
    // With false as second argument, a change the amount cannot cover is refused whole: the 300
    // coins stay and no event is raised.
    collectibles.FindWithConfigId(c_Coins)->CollectDelta(-500, false);
    EXPECT_EQ(Amount(c_Coins), 300);
    EXPECT_FALSE(collectibles.CanAfford(c_Coins, -500));
    EXPECT_TRUE(collectibles.CanAfford(c_Coins, -300));
    // An id without a collectible counts as not affordable rather than as an error.
    EXPECT_FALSE(collectibles.CanAfford(999, -1));
    // Collect goes through even when the amount falls short, and stops at zero. Gems stop at their
    // maximum of 5 in the same way.
    collectibles.Collect(c_Coins, -500);
    EXPECT_EQ(Amount(c_Coins), 0);
    collectibles.Collect(c_Gems, 9);
    EXPECT_EQ(Amount(c_Gems), 5);
    // Events carry the delta asked for, not the one applied: -500 although only 300 coins were
    // there, and 9 although the gems stopped at 5.
    EXPECT_EQ(deltas, (std::vector<double>{-500, 9}));
}

TEST_F(CollectibleTest, PackGrantsItsMembersTheirAmountsPerUnit) {
    CollectibleViewModel& collectibles = Start();
    // Two packs give 300 + 2 × 100 = 500 coins and 2 × 2 = 4 gems, which stays below the gems'
    // maximum of 5.
    collectibles.Collect(c_Pack, 2);
    EXPECT_EQ(Amount(c_Pack), 2);
    EXPECT_EQ(Amount(c_Coins), 500);
    EXPECT_EQ(Amount(c_Gems), 4);
}

TEST_F(CollectibleTest, CategoryGrantsOnlySkinsNotOwnedAndCountsEveryPurchase) {
    Start();
    EXPECT_EQ(Skins().Collectibles().size(), 3u);
    // A fresh install has no next skin picked yet: the first purchase still grants one.
    Random::InitState(4);
    Skins().CollectDelta(1, true);
    // Which skin is granted is random, so only the sum is checked.
    EXPECT_EQ(Amount(101) + Amount(102) + Amount(103), 1);
    EXPECT_NE(Skins().Last(), nullptr);

    // Fills in whatever the random purchase left. A skin already owned stays at its maximum of 1,
    // so granting it twice does no harm.
    m_ViewModel->FindWithConfigId(101)->CollectDelta(1, true);
    m_ViewModel->FindWithConfigId(102)->CollectDelta(1, true);
    // With 103 the only skin not owned, any seed has to pick it. Setting nextId to 0 drops the
    // earlier pick so that FillComposites makes a new one.
    for (int seed : {1, 2, 3}) {
        Random::InitState(seed);
        m_ViewModel->FindWithConfigId(103)->Reset();
        Skins().progress->nextId = 0;
        Skins().FillComposites(m_ViewModel->collectibles());
        EXPECT_EQ(Skins().Next()->Id(), 103);
    }
    Skins().CollectDelta(1, true);
    EXPECT_TRUE(Skins().IsMaxedOut());
    const int purchases = Skins().NumberOfPurchaseDone();
    Skins().CollectDelta(1, true);  // nothing left to grant
    // A purchase counts even when it grants nothing, so this number may exceed the skins owned.
    EXPECT_EQ(Skins().NumberOfPurchaseDone(), purchases + 1);
    EXPECT_EQ(Amount(101) + Amount(102) + Amount(103), 3);
}

TEST_F(CollectibleTest, AmountsAndPicksSurviveARestart) {
    Start();
    m_ViewModel->Collect(c_Coins, 45);
    const int next = Skins().Next()->Id();
    Skins().SelectCollectible(m_ViewModel->FindWithConfigId(102));
    // The view model goes first, because the restart writes the lists, drops them and loads new
    // ones.
    m_ViewModel->Dispose();
    m_Store.Restart();
    m_ViewModel = std::make_unique<CollectibleViewModel>();
    m_ViewModel->Initialize();
    EXPECT_EQ(Amount(c_Coins), 345);
    // The pick is saved too, so restarting cannot be used to draw another next skin.
    EXPECT_EQ(Skins().Next()->Id(), next);
    EXPECT_EQ(Skins().CurrentlyUsedCollectible()->Id(), 102);
}

TEST(ShortNumberTest, KeepsThreeDigitsAndASuffix) {
    // Digits are cut, never rounded up: 45678 gives 45.6k and 999999 stays 999k. For the same
    // reason a quotient that lands just under 5 in floating point shows as 4.99aa.
    const std::pair<double, const char*> cases[] = {
        {0.4, "0"},       {7, "7"},        {999, "999"},      {1234, "1.23k"},   {45678, "45.6k"}, {999999, "999k"},
        {2.5e6, "2.50m"}, {5e116, "500Z"}, {5e117, "4.99aa"}, {INFINITY, "Inf"},  // the last suffix of the table, then
                                                                                  // two letters
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ToShortString(value), text) << value;
}
}  // namespace

namespace {
// Playing only counts; the effect stays open until the test calls Finish, so the test decides when
// each one ends.
struct CoinBurst : ICollectFx {
    int played = 0;
    bool Accepts(const ICollectible& collectible) const override { return collectible.Id() == c_Coins; }
    void Play(ICollectible&, double) override { ++played; }
    void Finish() { collectFXCompleted.Invoke(this); }
};
struct Counter : IFxComponent, ICounterView {
    int refreshes = 0;
    Transform* Root() const override { return nullptr; }
    int TagObserved() const override { return -1; }
    int CollectibleObserved() const override { return c_Coins; }
    bool IsCandidateForCollectible(const ICollectible& target) const override { return target.Id() == c_Coins; }
    void RefreshDisplayedAmount() override { ++refreshes; }
};

TEST_F(CollectibleTest, EffectsPlayWhenAnAmountGrowsAndAreCountedToTheirEnd) {
    m_Store.Start();
    QuilloPackages::Tech::Structure::FabricRetailer retailer;
    CollectibleViewModel collectibles;
    CollectibleFxService effects;
    // The retailer is what brings the view model and the effect service together; neither is
    // handed to the other here.
    retailer.AddViewModel(collectibles);
    retailer.AddService(effects);
    CoinBurst first, second;
    Counter counter;
    effects.AttachCollectFx(first);
    effects.AttachCollectFx(second);
    effects.AttachTarget(counter);
    int allDone = 0;
    Subscription watching = effects.allCollectFXCompleted.Subscribe([&] { ++allDone; });

    collectibles.Collect(c_Gems, 1);  // no effect takes gems
    collectibles.Collect(c_Coins, 10);
    // One gain starts both attached effects, since both accept coins, and each is counted until it
    // reports its end.
    EXPECT_EQ(effects.FxCount(), 2);
    first.Finish();
    // One of the two is still running, so the shared completion must not fire yet.
    EXPECT_EQ(allDone, 0);
    second.Finish();
    EXPECT_EQ(allDone, 1);
    EXPECT_EQ(effects.FxCount(), 0);

    // A loss starts no effect, so first.played stays at 1. The counter has been refreshed once
    // over the whole test.
    collectibles.Collect(c_Coins, -10);
    EXPECT_EQ(counter.refreshes, 1);
    EXPECT_EQ(first.played, 1);
    // Disposed while the effects and the counter attached to it still exist.
    effects.Dispose();
    collectibles.Dispose();
}
}  // namespace
