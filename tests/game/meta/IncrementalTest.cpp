/*
 * Covers upgrade steps from the price rule up to the panel that sells them. Two balances are
 * involved: the library's own purse, which the upgrade record's Buy charges, and the player's
 * wallet, which the button charges for a step taken. The first tests use the record and its purse
 * alone; the button tests add a store, a wallet and the panel, and give the purse a million so
 * that the wallet decides. Balance changes reach the label, overlay and counter through events.
 */
#include <gtest/gtest.h>

#include "framework/collectible/CollectibleViewModel.h"
#include "framework/data/StoreFolders.h"
#include "framework/localization/Localization.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/DMIncrementalData.h"
#include "game/meta/IncrementalCurrency.h"
#include "game/meta/IncrementalManager.h"
#include "game/ui/CurrencyView.h"
#include "game/ui/IncrementalButton.h"
#include "game/ui/IncrementalUI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

using IncrementalFramework::DMIncrementalData;
using IncrementalFramework::IncrementalCurrency;
using IncrementalFramework::IncrementalData;
using nlohmann::json;
using QuilloPackages::Tool::Collectible::CollectibleConfig;
using QuilloPackages::Tool::Collectible::CollectibleViewModel;

namespace {

// The default rule multiplies 100 by 1.07 for each step and cuts off the fraction: step 20 comes
// to 386.97 and costs 386. The shrinking rule lowers its multiplier by 0.01 each time, so step 3
// is 100 × 1.2 × 1.19 × 1.18 = 168.5, cut to 168.
TEST(IncrementalDataTest, PricesFollowTheirRules) {
    IncrementalData geometric;
    DMIncrementalData shrinking;
    shrinking.m_PriceMultiplier = 1.2f;
    const struct {
        int step, geometric, shrinking;
    } rows[] = {
        {0, 100, 1},                     // the shrinking rule's first step costs 1
        {1, 107, 3},                     // then its first price
        {2, 114, 142},                   // 100 × 1.2 × 1.19
        {3, 122, 168},                   // × 1.18
        {10, 196, 421}, {20, 386, 934},  // the multiplier has stopped falling at 1.08
    };
    for (const auto& row : rows) {
        EXPECT_EQ(geometric.GetPriceAtStep(row.step), row.geometric) << "step " << row.step;
        EXPECT_EQ(shrinking.GetPriceAtStep(row.step), row.shrinking) << "step " << row.step;
    }
}

// An upgrade record of ten steps whose increment events are counted in m_Raised. The counter is
// declared before the subscription, so it outlives the handler that writes to it.
class IncrementalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_Data.m_Key = "TestStep";
        m_Data.m_MaxStep = 10;
        m_Increments = m_Data.onIncremented.Subscribe([this](IncrementalData*) { ++m_Raised; });
    }
    StoreFolders m_Store;
    IncrementalData m_Data;
    int m_Raised = 0;
    Subscription m_Increments;
};

TEST_F(IncrementalFixture, TheLastStepIsNeitherBuyableNorPassed) {
    // A forced step is cut to the maximum, 99 to 10, and raises one event however many steps it
    // skips. The refused calls below must leave both the step and that count alone.
    m_Data.ForceStep(99);
    EXPECT_EQ(m_Data.GetStep(), 10);
    EXPECT_EQ(m_Raised, 1);
    EXPECT_TRUE(m_Data.IsMaxStep());
    // A million coins would pay for any step here, so the refusal comes from the maximum and not
    // from the price.
    EXPECT_FALSE(m_Data.IsNextStepBuyable(1'000'000));
    LogCapture log;
    EXPECT_FALSE(m_Data.IncrementStep());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Trying to increment beyond max step of 10"), 1);
    EXPECT_FALSE(m_Data.Buy());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Cannot buy next step of the incremental value"), 1);
    EXPECT_EQ(m_Data.GetStep(), 10);
    EXPECT_EQ(m_Raised, 1);
}

TEST_F(IncrementalFixture, BuyingPaysTheLibraryPurseWhichStartsAtItsBaseAmount) {
    EXPECT_FALSE(PlayerPrefs::HasKey(IncrementalCurrency::c_PlayerPrefKey));
    // The first read also writes: the key is absent before it and holds the base amount after it.
    // The first step costs exactly these 100, and the next one, at 107, is refused with 0 left.
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), 100) << "the base amount without a CurrencyData asset";
    EXPECT_EQ(PlayerPrefs::GetInt(IncrementalCurrency::c_PlayerPrefKey), 100);
    EXPECT_TRUE(m_Data.Buy());
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), 0);
    EXPECT_EQ(m_Data.GetStep(), 1);
    EXPECT_EQ(m_Raised, 1);
    LogCapture log;
    EXPECT_FALSE(m_Data.Buy());
    EXPECT_EQ(log.Count(LogLevel::Warning, "(currency: 0, price: 107)"), 1);
    EXPECT_EQ(m_Data.GetStep(), 1);
}

/// The upgrade panel over a wallet of 300 coins (currency collectible 1) and a legs upgrade of 3 steps
/// priced 100, 107, 114.
class IncrementalButtonTest : public IncrementalFixture {
protected:
    void SetUp() override {
        IncrementalFixture::SetUp();
        m_Data.m_MaxStep = 3;
        // Keeps the library's purse out of the way, so that a refused purchase comes from the
        // wallet's coins unless a test empties the purse itself.
        IncrementalCurrency::SetCurrency(1'000'000);
        m_Store.WriteConfigs(CollectibleConfig::FullName(),
                             json::array({{{"id", 1}, {"name", "Coins"}, {"baseAmount", 300}}}));
        m_Store.Start();
        m_ViewModel.Initialize();
        m_Wallet = GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        m_Wallet->OnCollectibleViewModelInitialized(&m_ViewModel);
        m_Legs.m_Data = &m_Data;
        m_Legs.m_Color = Color{0, 0, 1, 1};
        m_Parachute.m_Category = EIncrementalCategory::PARACHUTE;
        m_Parachute.m_Data = &m_ParachuteData;
        m_Parachute.m_Color = Color{1, 0, 0, 1};
        // A key of its own keeps the parachute's record apart from the legs' one, which the
        // category test relies on when it expects just one of them to move.
        m_ParachuteData.m_Key = "TestParachute";

        GameObject* panel = GameObject::Create("Panel");
        m_Label = GameObject::Create("Price")->AddComponent<Label>();
        m_Overlay = GameObject::Create("Overlay")->AddComponent<Image>();
        GameObject* buttonObject = GameObject::Create("Buy");
        m_Click = buttonObject->AddComponent<Button>();
        m_Button = buttonObject->AddComponent<IncrementalButton>();
        m_Button->m_MoneyCount = m_Label;
        m_Button->m_UninteractableOverlay = m_Overlay;
        m_Button->m_Button = m_Click;
        // Called by hand once the label, the overlay and the click target are assigned.
        m_Button->Awake();
        m_Tinted = GameObject::Create("Tab")->AddComponent<Image>();
        m_UI = panel->AddComponent<IncrementalUI>();
        m_UI->m_BuyButton = m_Button;
        m_UI->m_ColoringImages = {Ref<Image>(m_Tinted)};
        m_Upgrades = GameObject::Create("IncrementalManager")->AddComponent<IncrementalManager>();
        m_Upgrades->m_LegsData = &m_Legs;
        m_Upgrades->m_ParachuteData = &m_Parachute;
        // Comes last, because the panel takes the price and the colour from the manager's data set
        // just above; from here on it shows the legs upgrade.
        m_UI->Refresh();
    }
    // Reads the collectible directly and not through the wallet, so the tests can tell whether a
    // payment really reached it.
    int Coins() const { return int(m_ViewModel.FindWithConfigId(1)->Amount()); }

    Engine m_Engine;
    CollectibleViewModel m_ViewModel;
    CurrencyManager* m_Wallet = nullptr;
    IncrementalData m_ParachuteData;
    IncrementalMetaData m_Legs, m_Parachute;
    Label* m_Label = nullptr;
    Image* m_Overlay = nullptr;
    Image* m_Tinted = nullptr;
    Button* m_Click = nullptr;
    IncrementalButton* m_Button = nullptr;
    IncrementalUI* m_UI = nullptr;
    IncrementalManager* m_Upgrades = nullptr;
};

// The overlay lies over the button when the coins fall short of the price or no step is left.
// Having exactly the price is enough, and 5000 coins do not help at step 3 of 3.
TEST_F(IncrementalButtonTest, TheOverlayGreysOutOnlyWhatCannotBeBought) {
    const struct {
        int coins, step;
        const char* label;
        bool overlay;
    } rows[] = {
        {300, 0, "<sprite=\"Coin\" index=0> 100", false},
        {100, 0, "<sprite=\"Coin\" index=0> 100", false},  // exactly the price
        {99, 0, "<sprite=\"Coin\" index=0> 100", true},
        {113, 2, "<sprite=\"Coin\" index=0> 114", true},
        // No assets here: the last step shows the max text's key.
        {5000, 3, IncrementalButton::c_MaxTextKey, true},
    };
    for (const auto& row : rows) {
        // Moves the balance to the row's amount by its difference from the present one: from 300
        // to 100 coins that is a delta of -200.
        m_ViewModel.FindWithConfigId(1)->CollectDelta(row.coins - Coins(), true);
        m_Data.ForceStep(row.step);
        m_Button->Refresh();
        EXPECT_EQ(m_Label->text(), row.label) << row.coins << " coins at step " << row.step;
        EXPECT_EQ(m_Overlay->enabled(), row.overlay) << row.coins << " coins at step " << row.step;
    }
}

// The first step costs 100 and leaves 200 coins. The wallet may be charged only when the record
// has taken the step; charging it first would lose 107 coins on the second click, when the purse
// is empty.
TEST_F(IncrementalButtonTest, AClickPaysTheWalletOnlyForAStepTaken) {
    m_Click->onClick.Invoke();
    EXPECT_EQ(m_Data.GetStep(), 1);
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(m_Label->text(), "<sprite=\"Coin\" index=0> 107");

    // The library's own purse runs dry: the record refuses, and the wallet keeps its coins.
    IncrementalCurrency::SetCurrency(0);
    {
        LogCapture log;
        m_Click->onClick.Invoke();
    }
    EXPECT_EQ(m_Data.GetStep(), 1);
    EXPECT_EQ(Coins(), 200);

    // At the last step nothing happens.
    IncrementalCurrency::SetCurrency(1'000'000);
    // 200 coins and a full purse could pay for another step, so the maximum alone has to stop this
    // click.
    m_Data.ForceStep(3);
    m_Button->Refresh();
    m_Click->onClick.Invoke();
    EXPECT_EQ(Coins(), 200);
    // Compares with the translation of the key and not with a fixed text, so the check holds with
    // or without a text for it.
    EXPECT_EQ(m_Label->text(), QuilloPackages::Tool::Localization::Translate(IncrementalButton::c_MaxTextKey));
}

TEST_F(IncrementalButtonTest, CoinsSpentInTheShopCannotPayForAnUpgrade) {
    EXPECT_EQ(m_Wallet->CurrencyAmount(), 300);
    // The shop pays on the collectible itself; the wallet reads the change at once.
    m_ViewModel.Collect(1, -250);
    // The click follows the payment with no Refresh in between. The purse still holds a million,
    // so the 50 coins left in the wallet must be what refuses the price of 100.
    m_Click->onClick.Invoke();
    EXPECT_EQ(m_Data.GetStep(), 0);
    EXPECT_EQ(Coins(), 50);
    m_Button->Refresh();
    EXPECT_TRUE(m_Overlay->enabled());
}

// Nothing is refreshed by hand here: the counter and the overlay must follow the events. The
// balance runs 300, 1300, 1200, 50 and 10050, and after the one purchase the next step costs 107,
// which 50 coins can't pay and 10050 can.
TEST_F(IncrementalButtonTest, TheCoinCounterAndTheBuyButtonFollowCreditsUpgradesAndShopPayments) {
    GameObject* counterObject = GameObject::Create("CurrencyView");
    auto* counter = counterObject->AddComponent<CurrencyView>();
    counter->display = counterObject->AddComponent<Label>();
    counter->formatting = "{0}";
    m_Engine.RunFrames(1);
    counter->Show();
    EXPECT_EQ(counter->display->text(), "300");
    m_Wallet->AddCurrency(1000, false);  // a credit
    EXPECT_EQ(counter->display->text(), "1,300");
    m_Click->onClick.Invoke();  // an upgrade step of 100
    EXPECT_EQ(counter->display->text(), "1,200");
    m_ViewModel.Collect(1, -1150);  // the shop pays on the collectible itself
    EXPECT_EQ(counter->display->text(), "50");
    EXPECT_EQ(m_Wallet->CurrencyAmount(), 50);
    EXPECT_TRUE(m_Overlay->enabled()) << "the next step is out of reach at once";
    m_ViewModel.Collect(1, 10'000);  // a reward pack
    EXPECT_EQ(counter->display->text(), "10,050");
    EXPECT_FALSE(m_Overlay->enabled());
    // The digits are grouped from the right and the sign stays outside the grouping.
    EXPECT_EQ(CurrencyView::GroupThousands(-1234567), "-1,234,567");
}

TEST_F(IncrementalButtonTest, SwitchingCategoryRetargetsTheButtonAndRecolours) {
    // Changed after the fixture has refreshed the panel, so the 250 on the label shows that the
    // switch reads the price anew.
    m_ParachuteData.m_BasePrice = 250;
    EXPECT_EQ(m_Tinted->color(), (Color{0, 0, 1, 1}));
    m_UI->ClickParachuteCategory();
    EXPECT_EQ(m_Tinted->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(m_Label->text(), "<sprite=\"Coin\" index=0> 250");
    m_Click->onClick.Invoke();
    EXPECT_EQ(m_ParachuteData.GetStep(), 1);
    EXPECT_EQ(m_Data.GetStep(), 0);
    EXPECT_EQ(Coins(), 50);
}

// One announcement is made per change and not per step gained: the click moves the legs by one and
// ForceStep moves the parachute by two, which makes two announcements and not three.
TEST_F(IncrementalButtonTest, EveryStepChangeIsAnnouncedOnce) {
    int announced = 0;
    // Called by hand once both upgrade data are assigned, as the manager needs them to pass on the
    // records' increments.
    m_Upgrades->Awake();
    Subscription levels = IncrementalManager::OnLevelIncremented.Subscribe([&] { ++announced; });
    m_Click->onClick.Invoke();
    m_ParachuteData.ForceStep(2);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(m_Upgrades->StepOf(EIncrementalCategory::LEGS), 1);
    EXPECT_EQ(m_Upgrades->StepOf(EIncrementalCategory::PARACHUTE), 2);
}

}  // namespace
