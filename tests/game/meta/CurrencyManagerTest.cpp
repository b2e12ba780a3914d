/*
 * Follows coins through the wallet: into a preference where they are parked, from there into the
 * currency collectible, and out through the static event that reports balance and change. The
 * fixture starts the store and the view model but does not hand the view model to the wallet, so
 * each test chooses when it arrives. Additions are parked when no view model is known or when they
 * are marked as delayed.
 */
#include "game/meta/CurrencyManager.h"

#include <gtest/gtest.h>

#include "framework/collectible/CollectibleViewModel.h"
#include "framework/data/StoreFolders.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

using nlohmann::json;
using QuilloPackages::Tool::Collectible::CollectibleConfig;
using QuilloPackages::Tool::Collectible::CollectibleViewModel;

namespace {
/// A wallet over a currency collectible (id 1) that starts at 100 coins.
class CurrencyManagerTest : public ::testing::Test {
protected:
    // The configs must be written before the store starts, and the store must run before the view
    // model is initialized, since the collectible is built from them. The wallet is created
    // without a view model on purpose.
    void SetUp() override {
        m_Store.WriteConfigs(CollectibleConfig::FullName(),
                             json::array({{{"id", 1}, {"name", "Coins"}, {"baseAmount", 100}}}));
        m_Store.Start();
        m_ViewModel.Initialize();
        m_Wallet = GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        m_Events = CurrencyManager::onCurrencyModified.Subscribe([this](int balance, int change) {
            m_Log.push_back({balance, change});
        });
    }
    // Hands over the events so far and empties the log, so that the next comparison covers new
    // events alone.
    std::vector<std::pair<int, int>> TakeLog() { return std::exchange(m_Log, {}); }

    StoreFolders m_Store;
    Engine m_Engine;
    CollectibleViewModel m_ViewModel;
    CurrencyManager* m_Wallet = nullptr;
    std::vector<std::pair<int, int>> m_Log;
    // Declared after m_Log, so it is destroyed before the log its handler writes to.
    Subscription m_Events;
};

using Log = std::vector<std::pair<int, int>>;

// Without a view model both additions are parked, delayed or not: 30 - 50 leaves -20 in the
// preference, and each event reports a balance of 0. When the view model arrives, the -20 goes
// onto the 100 base coins, the key is removed and one event reports 80 with a change of 0.
TEST_F(CurrencyManagerTest, CoinsBeforeTheViewModelAreParkedAndMovedInByItsArrival) {
    m_Wallet->Refresh();
    EXPECT_TRUE(TakeLog().empty()) << "nothing to refresh without the view model";
    m_Wallet->AddCurrency(30, false);
    m_Wallet->AddCurrency(-50, true);
    EXPECT_EQ(PlayerPrefs::GetInt("currency"), -20);
    m_Wallet->OnCollectibleViewModelInitialized(&m_ViewModel);
    EXPECT_EQ(TakeLog(), (Log{{0, 30}, {0, -50}, {80, 0}}));
    EXPECT_FALSE(PlayerPrefs::HasKey("currency"));
    EXPECT_EQ(m_Wallet->CurrencyAmount(), 80);
}

TEST_F(CurrencyManagerTest, ADelayedAdditionShowsOnlyAtTheNextRefresh) {
    m_Wallet->OnCollectibleViewModelInitialized(&m_ViewModel);
    TakeLog();
    m_Wallet->AddCurrency(50, true);
    EXPECT_EQ(m_Wallet->CurrencyAmount(), 100);
    m_Wallet->Refresh();
    m_Wallet->Refresh();  // nothing parked: only reads the balance again
    // The addition is announced with the old balance, {100, 50}, so a listener can show the gain
    // before it counts. The first Refresh moves it in, and the second must not add the 50 again.
    EXPECT_EQ(TakeLog(), (Log{{100, 50}, {150, 0}, {150, 0}}));
    EXPECT_FALSE(PlayerPrefs::HasKey("currency"));
}

// Both ways of spending stop at zero: -250 at once from 100 coins, then -500 parked and moved in
// from an empty balance.
TEST_F(CurrencyManagerTest, SpendingMoreThanTheBalanceLeavesNothing) {
    m_Wallet->OnCollectibleViewModelInitialized(&m_ViewModel);
    m_Wallet->AddCurrency(-250, false);
    EXPECT_EQ(m_Wallet->CurrencyAmount(), 0);
    m_Wallet->AddCurrency(-500, true);
    m_Wallet->Refresh();
    EXPECT_EQ(m_Wallet->CurrencyAmount(), 0);
}

TEST_F(CurrencyManagerTest, ParkedCoinsAreSavedInTheStoreBeforeTheyLeaveThePreference) {
    m_Wallet->OnCollectibleViewModelInitialized(&m_ViewModel);
    m_Wallet->AddCurrency(70, true);
    m_Wallet->Refresh();
    // A crash now (no write at exit) keeps the coins: they are in the store's files already.
    QuilloPackages::Tool::Data::Database::Dispose(false);
    // Starting again over the same folders makes the new view model read what was on disk: 100
    // base coins plus the 70 moved in by Refresh.
    m_Store.Start();
    CollectibleViewModel restarted;
    restarted.Initialize();
    EXPECT_EQ(restarted.FindWithConfigId(1)->Amount(), 170);
}
}  // namespace
