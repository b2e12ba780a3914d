#pragma once
#include <memory>
#include <vector>

#include "framework/collectible/CollectibleFxService.h"
#include "framework/structure/CanvasView.h"
#include "framework/structure/Timer.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

class Button;
class GameObject;
class Image;
class Label;
class ParticleSystem;
class Transform;
namespace QuilloPackages::Tool::Collectible {
class Category;
class CollectibleViewModel;
class ICollectible;
class Pack;
}  // namespace QuilloPackages::Tool::Collectible
namespace QuilloPackages::Tech::Trade {
class TradeCenter;
}

namespace QuilloPackages::Meta::Shop {

class Shop;
class ShopPurchaseData;
class SubTagView;
class CollectibleTile;

/// The skin shop's screen: the pages of the current category's main tag as grids of tiles, the page's title,
/// its price and buy button (or the text saying how its members are won), a rewarded-video button for the
/// reward pack, and the preview of the selected skin. A purchase runs a short roulette over the tiles not
/// owned yet and lands on the member the category grants.
class ShopView : public Tech::Structure::CanvasView, public Tool::Collectible::IFxComponent {
public:
    using Category = Tool::Collectible::Category;
    using ICollectible = Tool::Collectible::ICollectible;
    using PreviewObjectEvent = Event<GameObject*>;

    static constexpr const char* c_BuyFormat = "<sprite=\"Coin\" index=0> ";
    static constexpr const char* c_PurchaseEvent = "PurchaseSkin";

    Ref<Label> title;
    Ref<ParticleSystem> confetti;
    /// Raised at each highlight of the purchase roulette, for the sound of the ticks.
    Event<> rouletteTicked;
    /// Holds one page view per page; each page view builds its tiles from the tile template.
    Ref<Transform> tagView;
    /// The tile template of the pages; borrowed.
    Ref<GameObject> tilePrefab;
    /// The swiper's stand-ins: the previous and next page.
    Ref<Button> previousPage;
    Ref<Button> nextPage;
    Ref<Button> buttonRV;
    Ref<Label> buttonRVText;
    Ref<Button> buttonPayment;
    Ref<Label> buttonPaymentText;
    Ref<Label> paymentMessage;
    /// The 3D preview is made here, then placed in the showroom.
    Ref<Transform> preview3D;
    Ref<Image> preview2D;
    Ref<ShopPurchaseData> shopPurchaseData;
    /// A new preview object, for the showroom to make inert.
    PreviewObjectEvent onPreviewObjectInstantiated;

    /// The shop button: shows the screen and opens the shop on its first category.
    void Open();
    /// The close button: the shop closes, and with no category the screen hides.
    void Close();
    /// Registers as a collect-effect source while shown; takes input only then.
    void SetVisibility(bool show) override;
    void OnPageChanged(int index);
    /// ((page multiplier − 1) × page purchases + 1) × price, in single precision.
    double TradeFunction(double price) const;
    /// The buy button pressed.
    void PlayCollect();
    /// A rewarded video ended; on success the reward pack is granted.
    void OnRVCompleted(bool success);
    void OnCollectibleSelect(ICollectible* collectible);
    /// The page on show's view, or null.
    SubTagView* CurrentPageView() const;
    bool RouletteRunning() const { return m_Roulette && m_Roulette->isRunning; }

    Transform* Root() const override;
    int TagObserved() const override { return -1; }
    int CollectibleObserved() const override { return -1; }
    bool IsCandidateForCollectible(const ICollectible&) const override;

    void Visit(Archive& archive) override;

protected:
    void OnInitialization(Tech::Structure::FabricRetailer& retailer) override;
    void OnViewModelsReady() override;
    void DisposeManaged() override;

private:
    void Refresh(Category* previous, Category* current);
    void UpdateTitle();
    void UpdatePaymentValues();
    void UpdateButtonInteractivity();
    /// The price of one member of the page on show, NaN when no rate leads there.
    double PagePrice() const;
    bool CanAffordPage() const;
    void Collect();
    void OnRouletteTicked();
    void SetInputBlocked(bool blocked);
    Category* Page() const;

    Shop* m_Shop = nullptr;
    Tool::Collectible::CollectibleViewModel* m_CollectibleViewModel = nullptr;
    Tech::Trade::TradeCenter* m_TradeCenter = nullptr;
    Tool::Collectible::CollectibleFxService* m_CollectibleFxService = nullptr;
    Tool::Collectible::Pack* m_RewardPack = nullptr;
    std::vector<SubTagView*> m_PageViews;
    Ref<GameObject> m_PreviewInstance;
    std::unique_ptr<Tech::Times::Timer> m_Roulette;
    Tween m_Pop;
    Subscription m_CategoryChanged, m_RouletteTicked, m_RouletteStopped, m_EffectsDone;
    Subscription m_Previous, m_Next, m_Buy, m_Video;
    std::vector<Subscription> m_PageSelections;
};

}  // namespace QuilloPackages::Meta::Shop
