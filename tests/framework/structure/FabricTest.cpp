/*
 * Checks how services and views wait for their view models and how the facade runs what is
 * attached to it. Two tests register objects with a local FabricRetailer; the others go through
 * the static FabricFacade or put views on game objects and let engine frames start them. The
 * callbacks of Cashier append to the fixture's m_Log, so a test compares the whole order of events
 * rather than single flags. Facade and database state is static and would outlive a test, which is
 * why the fixture sets up and disposes it around each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data/Database.h"
#include "framework/structure/CanvasView.h"
#include "framework/structure/FabricFacade.h"
#include "framework/structure/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

using namespace QuilloPackages::Tech::Structure;
using QuilloPackages::Tool::Data::Database;

namespace {
/// Ready as soon as it is initialised, or only when told.
class Wallet : public ViewModel {
public:
    // Read when InitializeViewModel runs, so a test sets it before registering the wallet. When
    // false, the wallet stays unready until Finish is called.
    bool loadsAtOnce = true;
    void Finish() { OnInitializationComplete(); }

protected:
    void InitializeViewModel() override {
        if (loadsAtOnce) OnInitializationComplete();
    }
};
// Adds nothing to Wallet; it exists to show that a lookup by the base type does not find a derived
// view model.
class Inventory : public Wallet {};
// Has no initialisation that reports completion, so a test makes it ready by hand with SetIsReady.
class Shelf : public ViewModel {};

// Completes only when both a Wallet and a Shelf are ready. The callbacks use log without a null
// check, so it must be set before the first of them can run.
class Cashier : public Service<Wallet, Shelf> {
public:
    std::vector<std::string>* log = nullptr;
    Wallet* wallet() const { return Model<Wallet>(); }
    void Update() override { log->push_back("update"); }

protected:
    void OnInitializationComplete() override { log->push_back("cashier ready"); }
    void Paused(bool isPause) override { log->push_back(isPause ? "paused" : "resumed"); }
    void DisposeManaged() override {
        log->push_back("cashier disposed");
        Service::DisposeManaged();
    }
};

class StorePatch : public FabricPatch {
protected:
    // Supplies no Shelf, so a Cashier from this patch never completes. That lets the facade test
    // set log after attaching, and explains why its expected log has no "cashier ready".
    void FillCollections() override {
        viewModels.push_back(std::make_unique<Wallet>());
        services.push_back(std::make_unique<Cashier>());
    }
};

class WalletView : public View {
public:
    Wallet* wallet = nullptr;
    int readyCalls = 0;

protected:
    void OnInitialization(FabricRetailer& retailer) override {
        // Hands over the member itself, which is filled when a Wallet is registered, possibly long
        // after this call and before that wallet is ready.
        WaitViewModel(retailer, wallet);
        SetVisibilityState(Visibility::Visible);
    }
    void OnViewModelsReady() override { ++readyCalls; }
};

class FabricTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject::Create("TimeManager")->AddComponent<QuilloPackages::Tech::Times::TimeManager>();
        Database::Initialize([] {});
    }
    // Runs before the fixture's members are destroyed, so the engine and m_Log still exist while
    // services and views are let go.
    void TearDown() override {
        FabricFacade::Dispose();
        Database::Dispose(false);
    }
    Engine m_Engine;
    std::vector<std::string> m_Log;
};

TEST_F(FabricTest, ServiceCompletesWhenItsLastViewModelIsReady) {
    struct Case {
        const char* name;
        bool walletFirst;   // registered before the service
        bool walletAtOnce;  // ready as soon as it is registered
    };
    for (const Case& c :
         {Case{"registered and ready before", true, true}, Case{"registered before, ready later", true, false},
          Case{"registered after, ready at once", false, true}, Case{"registered after, ready later", false, false}}) {
        SCOPED_TRACE(c.name);
        FabricRetailer retailer;
        Wallet wallet;
        wallet.loadsAtOnce = c.walletAtOnce;
        Shelf shelf;
        Cashier cashier;
        cashier.log = &m_Log;
        m_Log.clear();
        retailer.AddViewModel(shelf);
        // With the shelf ready first, the wallet is the only view model that can hold the service
        // back, and the awaited count is 0 or 1.
        shelf.SetIsReady(true);
        if (c.walletFirst) retailer.AddViewModel(wallet);
        // If the wallet is already ready, the service completes inside this call, so log had to be
        // set and cleared above.
        retailer.AddService(cashier);
        if (!c.walletFirst) retailer.AddViewModel(wallet);
        EXPECT_EQ(cashier.wallet(), &wallet);
        EXPECT_EQ(cashier.awaitedViewModelCount(), c.walletAtOnce ? 0 : 1);
        if (!c.walletAtOnce) {
            EXPECT_TRUE(m_Log.empty());
            wallet.Finish();
        }
        EXPECT_EQ(cashier.awaitedViewModelCount(), 0);
        EXPECT_EQ(m_Log, std::vector<std::string>{"cashier ready"});
    }
}

TEST_F(FabricTest, RetailerMatchesTheExactType) {
    FabricRetailer retailer;
    Inventory inventory;
    retailer.AddViewModel(inventory);
    EXPECT_EQ(retailer.GetViewModel<Wallet>(), nullptr);
    EXPECT_EQ(retailer.GetViewModel<Inventory>(), &inventory);
}

TEST_F(FabricTest, FacadeAttachesEachPatchTypeOnceAndRunsItsServicesWithTheFocus) {
    FabricFacade::AttachPatch(FabricPatch::Create<StorePatch>());
    // A second patch of the same type adds nothing: one service remains, not two.
    FabricFacade::AttachPatch(FabricPatch::Create<StorePatch>());
    ASSERT_EQ(FabricFacade::Retailer().services().size(), 1u);
    auto* cashier = FabricFacade::Retailer().GetService<Cashier>();
    cashier->log = &m_Log;
    FabricFacade::Update();
    FabricFacade::OnApplicationFocus(false);
    // Logs nothing because the focus is lost; the two Update calls leave a single "update" in the
    // expected log.
    FabricFacade::Update();
    FabricFacade::OnApplicationFocus(true);
    FabricFacade::DettachPatch<StorePatch>();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"update", "paused", "resumed", "cashier disposed"}));
    EXPECT_TRUE(FabricFacade::Retailer().services().empty());
    EXPECT_TRUE(FabricFacade::Retailer().viewModels().empty());
}

TEST_F(FabricTest, ViewBoundBeforeItsViewModelCompletesWhenItIsReady) {
    auto* view = GameObject::Create("WalletView")->AddComponent<WalletView>();
    m_Engine.Frame(1.f / 60);  // Start binds it: the data store is loaded
    ASSERT_EQ(FabricFacade::GetViews<WalletView>(), std::vector<WalletView*>{view});
    EXPECT_EQ(view->awaitedViewModelCount(), 1);

    Wallet wallet;
    wallet.loadsAtOnce = false;
    // Registration fills the view's pointer at once, but OnViewModelsReady waits for Finish:
    // readyCalls goes from 0 to 1 only there.
    FabricFacade::Retailer().AddViewModel(wallet);
    EXPECT_EQ(view->wallet, &wallet);
    EXPECT_EQ(view->readyCalls, 0);
    wallet.Finish();
    EXPECT_EQ(view->awaitedViewModelCount(), 0);
    EXPECT_EQ(view->readyCalls, 1);
    // The wallet is a local and dies before TearDown, so it must leave the static retailer first.
    FabricFacade::Retailer().RemoveViewModel(wallet);
}

TEST_F(FabricTest, ViewShownBeforeItIsBoundTakesItsVisibilityAtOnce) {
    GameObject* object = GameObject::Create("Panel");
    // No frame runs in this test, so the view is never started; the request then skips FadingIn
    // and activates the object directly.
    object->SetActive(false);
    auto* view = object->AddComponent<CanvasView>();
    view->SetVisibility(true);
    EXPECT_EQ(view->GetVisibility(), Visibility::Visible);
    EXPECT_TRUE(object->activeSelf());
}

TEST_F(FabricTest, CanvasViewFadesOutOverItsDurationAndIgnoresRepeatedRequests) {
    GameObject* object = GameObject::Create("Panel");
    auto* group = object->AddComponent<CanvasGroup>();
    auto* view = object->AddComponent<CanvasView>();
    view->fadingDuration = 0.1f;
    m_Engine.Frame(1.f / 60);  // Start binds it
    EXPECT_EQ(view->GetVisibility(), Visibility::Hidden);
    EXPECT_FALSE(object->activeSelf());

    int changes = 0;
    // Subscribed after the first frame, so the initial hiding is not counted.
    Subscription counting = view->visibilityChanged.Subscribe([&](View*) { ++changes; });
    view->SetVisibility(true);
    EXPECT_EQ(view->GetVisibility(), Visibility::FadingIn);
    m_Engine.RunFrames(3);
    EXPECT_GT(group->alpha(), 0.f);
    EXPECT_LT(group->alpha(), 1.f);
    m_Engine.RunFrames(6);
    EXPECT_EQ(view->GetVisibility(), Visibility::Visible);
    EXPECT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(group->interactable());

    view->SetVisibility(true);  // already shown
    view->SetVisibility(false);
    view->SetVisibility(false);  // already fading out
    // Four requests were made, two of them repeats, and the count stands at two.
    EXPECT_EQ(changes, 2);
    // Input is cut off as soon as hiding is requested, while the panel is still fading.
    EXPECT_FALSE(group->interactable());
    m_Engine.RunFrames(9);
    EXPECT_EQ(view->GetVisibility(), Visibility::Hidden);
    EXPECT_EQ(group->alpha(), 0.f);
    EXPECT_FALSE(object->activeSelf());
}
}  // namespace
