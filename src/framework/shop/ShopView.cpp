/*
 * Draws the shop and carries out its purchases, while Shop holds the state of what is on show.
 * Opening and closing change the shop's category; the resulting event comes back to Refresh, which
 * builds one tile page per category of the group or hides the view. A purchase runs from
 * PlayCollect, through a roulette of highlights when there is a choice to show, to Collect, which
 * pays, shows the new member and saves. Title, price, buttons and purchase all read the page from
 * Shop, so its index must change before they are updated.
 */
#include "framework/shop/ShopView.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "framework/collectible/Category.h"
#include "framework/collectible/CollectibleConfigs.h"
#include "framework/collectible/CollectibleViewModel.h"
#include "framework/collectible/Pack.h"
#include "framework/collectible/ShortNumber.h"
#include "framework/data/Database.h"
#include "framework/localization/Localization.h"
#include "framework/persistence/SaveTransaction.h"
#include "framework/shop/CollectibleTile.h"
#include "framework/shop/DynamicGridLayoutGroupCanvas.h"
#include "framework/shop/Shop.h"
#include "framework/shop/ShopPurchaseData.h"
#include "framework/shop/SubTagView.h"
#include "framework/shop/TradeCenter.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiBuild.h"
#include "publisher/PublisherSdk.h"

namespace QuilloPackages::Meta::Shop {

namespace {
// The preview grows from nothing to its size over this long.
constexpr float c_PopSeconds = 0.25f;
// Highlights of the roulette never come faster than this, whatever the curve says.
constexpr float c_FastestTick = 0.02f;
}  // namespace

// The two view models are waited for, so OnViewModelsReady uses them untested. The two services
// are tested wherever they are used.
void ShopView::OnInitialization(Tech::Structure::FabricRetailer& retailer) {
    WaitViewModel(retailer, m_Shop);
    WaitViewModel(retailer, m_CollectibleViewModel);
    m_CollectibleFxService = retailer.GetService<Tool::Collectible::CollectibleFxService>();
    m_TradeCenter = retailer.GetService<Tech::Trade::TradeCenter>();
}

void ShopView::OnViewModelsReady() {
    // Message and buttons start hidden; UpdatePaymentValues decides between them once there is a
    // page.
    if (Label* message = paymentMessage) message->gameObject()->SetActive(false);
    if (Button* buy = buttonPayment) buy->gameObject()->SetActive(false);
    if (Button* video = buttonRV) video->gameObject()->SetActive(false);
    m_CategoryChanged = m_Shop->categoryChanged.Subscribe(
        [this](Category* previous, Category* current) { Refresh(previous, current); });
    m_RewardPack =
        dynamic_cast<Tool::Collectible::Pack*>(m_CollectibleViewModel->FindWithConfigId(m_Shop->RewardPackId()));
    // The reward text needs a label, the pack and at least one amount. It shows the first amount
    // and the first member's icon, or an empty icon when the pack has no members.
    if (Label* text = buttonRVText; text && m_RewardPack && !m_RewardPack->Config().amounts.empty()) {
        const auto& members = m_RewardPack->Collectibles();
        const std::string icon = members.empty() ? std::string() : members.front()->Icon();
        text->SetText(Tool::Localization::Format("Shop_VideoReward", m_RewardPack->Config().amounts.front(), icon));
    }
    if (Button* video = buttonRV) video->SetInteractable(PublisherSdk::IsRewardedVideoAvailable());
    if (Button* button = previousPage)
        m_Previous = button->onClick.Subscribe([this] { OnPageChanged(m_Shop ? m_Shop->SubTagIndex() - 1 : 0); });
    if (Button* button = nextPage)
        m_Next = button->onClick.Subscribe([this] { OnPageChanged(m_Shop ? m_Shop->SubTagIndex() + 1 : 0); });
    if (Button* button = buttonPayment) m_Buy = button->onClick.Subscribe([this] { PlayCollect(); });
    if (Button* button = buttonRV)
        m_Video = button->onClick.Subscribe([this] {
            // The video can outlast the view, so the callback holds a Ref and tests it rather than
            // relying on a captured pointer.
            PublisherSdk::ShowRewardedVideo([view = Ref<ShopView>(this)](bool success) {
                if (view) view->OnRVCompleted(success);
            });
        });
}

void ShopView::DisposeManaged() {
    m_CategoryChanged.Reset();
    m_RouletteTicked.Reset();
    // Without this, a roulette stopping after disposal would still call Collect and make a
    // purchase.
    m_RouletteStopped.Reset();
    m_EffectsDone.Reset();
    m_PageSelections.clear();
}

void ShopView::Open() {
    if (!m_Shop) return;
    // Visibility comes before Show. In a shop without categories, Show sets none and Refresh hides
    // the view again; the other order would leave an empty shop on screen.
    SetVisibility(true);
    m_Shop->Show();
}

// Hiding happens indirectly: the shop drops its category, and Refresh hides the view on the null.
void ShopView::Close() {
    if (m_Shop) m_Shop->Hide();
}

void ShopView::SetVisibility(bool show) {
    if (m_CollectibleFxService) {
        // Detached in both cases, so showing the view twice in a row does not attach it on top of
        // an earlier attachment.
        m_CollectibleFxService->DettachSource(*this);
        if (show) m_CollectibleFxService->AttachSource(*this);
    }
    if (auto* group = GetComponent<CanvasGroup>()) group->SetBlocksRaycasts(show);
    CanvasView::SetVisibility(show);
}

ShopView::Category* ShopView::Page() const { return m_Shop ? m_Shop->Page() : nullptr; }

// Rebuilds everything from the shop's state; the previous category is not needed. A null current
// category means the shop has closed.
void ShopView::Refresh(Category*, Category* current) {
    if (!current) {
        // The showroom model leaves with the shop.
        if (GameObject* old = m_PreviewInstance) Object::Destroy(old);
        m_PreviewInstance = nullptr;
        SetVisibility(false);
        return;
    }
    // The subscriptions to the old pages are dropped before the pages themselves are destroyed.
    m_PageSelections.clear();
    for (SubTagView* page : m_PageViews) Object::DestroyImmediate(page->gameObject());
    m_PageViews.clear();
    // The conditional yields a copy of the list, so the loop does not depend on the shop's own
    // vector staying unchanged.
    const std::vector<Category*>& pages = m_Shop->Pages().empty() ? std::vector<Category*>{current} : m_Shop->Pages();
    for (Category* category : pages) {
        GameObject* holder =
            UiBuild::Stretch(tagView ? *tagView->gameObject() : *gameObject(), "Page " + category->Name())
                ->gameObject();
        auto* grid = holder->AddComponent<DynamicGridLayoutGroupCanvas>();
        grid->rows = category->Row();
        grid->columns = category->Column();
        auto* page = holder->AddComponent<SubTagView>();
        page->tilePrefab = tilePrefab;
        page->Build(category);
        // Every page is built hidden; OnPageChanged below then activates exactly one.
        page->SetActive(false);
        m_PageSelections.push_back(
            page->onCollectibleSelected.Subscribe([this](ICollectible* c) { OnCollectibleSelect(c); }));
        m_PageViews.push_back(page);
    }
    const int last = int(m_PageViews.size()) - 1;
    // The index was chosen by the shop when it built its page list: the page in use, if there is
    // one. The member looked up below comes from that same first category in use, so it belongs to
    // the page on show when it is selected.
    OnPageChanged(std::clamp(m_Shop->SubTagIndex(), 0, std::max(last, 0)));
    // The skin in use is on show from the start.
    if (!m_PreviewInstance)
        if (ICollectible* used = m_Shop->GetCurrentlyUsedCollectibleFor(current->MainTag())) OnCollectibleSelect(used);
}

// An index outside the pages is ignored, so pressing previous on page 0 asks for -1 and changes
// nothing; the pages do not wrap around.
void ShopView::OnPageChanged(int index) {
    if (m_PageViews.empty() || index < 0 || index >= int(m_PageViews.size())) return;
    // Must come first: the updates below find their page through the shop's index.
    m_Shop->ChangePage(index);
    for (size_t i = 0; i < m_PageViews.size(); ++i) m_PageViews[i]->SetActive(int(i) == index);
    UpdateTitle();
    UpdatePaymentValues();
    UpdateButtonInteractivity();
    Haptics::Play(HapticType::LightImpact);
}

SubTagView* ShopView::CurrentPageView() const {
    const int index = m_Shop ? m_Shop->SubTagIndex() : -1;
    return index >= 0 && index < int(m_PageViews.size()) ? m_PageViews[size_t(index)] : nullptr;
}

// The page's own name is the fallback. A label config with the page's secondary tag replaces it,
// the last match winning, and the result is translated under the "Shop_" prefix.
void ShopView::UpdateTitle() {
    Label* label = title;
    const Category* page = Page();
    if (!label || !page) return;
    std::string text = page->Name();
    for (const auto& config : Tool::Data::Database::GetData<Tool::Collectible::LabelConfig>().value_or(
             std::vector<std::shared_ptr<Tool::Collectible::LabelConfig>>{}))
        if (config->id == page->SecondaryTag()) text = config->name;
    label->SetText(Tool::Localization::Translate("Shop_" + text));
}

// The price grows in a straight line with the purchases made on the page: a multiplier of 1.5 and
// two purchases give (0.5 * 2 + 1) = 2 times the base price. The display, the affordability test
// and the payment all pass this function, so they agree on the price.
double ShopView::TradeFunction(double price) const {
    const Category* page = Page();
    if (!page) return price;
    return double((page->Multiplier() - 1.0f) * float(page->NumberOfPurchaseDone()) + 1.0f) * float(price);
}

// NaN stands for "no price", when there is no page or no trade centre; UpdatePaymentValues shows
// it as a dash.
double ShopView::PagePrice() const {
    const Category* page = Page();
    if (!page || !m_TradeCenter) return std::nan("");
    return m_TradeCenter->ConversionFor(page->CurrencyId(), page->Id(), 1,
                                        [this](double p) { return TradeFunction(p); });
}

bool ShopView::CanAffordPage() const {
    const Category* page = Page();
    return page && m_TradeCenter &&
           m_TradeCenter->CanAfford(page->CurrencyId(), page->Id(), 1, [this](double p) { return TradeFunction(p); });
}

void ShopView::UpdatePaymentValues() {
    const Category* page = Page();
    if (!page) return;
    const bool purchasable = page->IsPurchasable();
    // Buttons and message exclude each other: a page that cannot be bought from shows its message
    // in their place.
    if (Button* buy = buttonPayment) buy->gameObject()->SetActive(purchasable);
    if (Button* video = buttonRV) video->gameObject()->SetActive(purchasable);
    if (Label* message = paymentMessage) {
        message->gameObject()->SetActive(!purchasable);
        // The page's data names its text by its key.
        const std::string& key = page->PurchasableText();
        message->SetText(key.empty() ? key : Tool::Localization::Translate(key));
    }
    const double price = PagePrice();
    if (Label* text = buttonPaymentText; text && purchasable)
        text->SetText(fmt::format("{0}{1}", c_BuyFormat,
                                  std::isnan(price) ? std::string("-") : Tool::Collectible::ToShortString(price)));
}

void ShopView::UpdateButtonInteractivity() {
    // Set before the early return, because the video's availability does not depend on the page.
    if (Button* video = buttonRV) video->SetInteractable(PublisherSdk::IsRewardedVideoAvailable());
    const Category* page = Page();
    Button* buy = buttonPayment;
    if (!page || !buy || !page->IsPurchasable()) return;
    const SubTagView* view = CurrentPageView();
    const bool available = view && !view->availableTiles().empty();
    const auto& all = m_Shop->fullCategoryList();
    const bool anyLeft = std::any_of(all.begin(), all.end(), [](const Category* c) { return !c->IsMaxedOut(); });
    // Buying needs enough currency and something left to get. A finished page keeps the button
    // usable while any category in the shop is unfinished, since PlayCollect can then turn to
    // another page.
    buy->SetInteractable(CanAffordPage() && (available || anyLeft));
}

// Handles a press of the buy button. It pays nothing itself; Collect does that, either at once or
// when the roulette stops.
void ShopView::PlayCollect() {
    SubTagView* view = CurrentPageView();
    if (!view) return;
    // Nothing is left on this page, so the press only turns to the shop's first unfinished
    // category, and buying there takes another press. If that category is not among the current
    // pages, or none is unfinished, the button is disabled.
    if (view->availableTiles().empty()) {
        const auto& all = m_Shop->fullCategoryList();
        const auto open = std::find_if(all.begin(), all.end(), [](const Category* c) { return !c->IsMaxedOut(); });
        const auto& pages = m_Shop->Pages();
        const auto at = open == all.end() ? pages.end() : std::find(pages.begin(), pages.end(), *open);
        if (at != pages.end())
            OnPageChanged(int(at - pages.begin()));
        else if (Button* buy = buttonPayment)
            buy->SetInteractable(false);
        return;
    }
    // With one tile left there is nothing to choose between, and without roulette data there is no
    // duration or curve to run by.
    if (view->availableTiles().size() == 1 || !shopPurchaseData) {
        Collect();
        return;
    }
    const ShopPurchaseData* data = shopPurchaseData;
    m_Roulette = std::make_unique<Tech::Times::Timer>(
        data->duration, 0, std::max(data->tickRateCurve.Evaluate(0), c_FastestTick), false, 0);
    m_RouletteTicked = m_Roulette->Ticked.Subscribe([this](auto*) { OnRouletteTicked(); });
    // Input is released before the purchase, so the view is usable again even when Collect returns
    // early.
    m_RouletteStopped = m_Roulette->Stopped.Subscribe([this](auto*) {
        SetInputBlocked(false);
        Collect();
    });
    // Blocked before the start, so the view takes no second press or page turn while the
    // highlights run; Collect buys from whichever page is current when they end.
    SetInputBlocked(true);
    // The roulette runs over the skins on sale only: the one in use steps back.
    view->Highlight(nullptr);
    m_Roulette->Start();
}

void ShopView::OnRouletteTicked() {
    SubTagView* view = CurrentPageView();
    Category* page = Page();
    if (!view || !page || view->availableTiles().empty()) return;
    // The interval is read from the curve again at every tick, by the elapsed fraction, which is
    // what changes the pace during the run.
    m_Roulette->tickRate =
        std::max(shopPurchaseData->tickRateCurve.Evaluate(m_Roulette->PastNormalized()), c_FastestTick);
    // The last highlight lands on the member the purchase will grant.
    const auto& available = view->availableTiles();
    // When the time left is no longer than one interval, no further tick is expected. With 0.1
    // seconds left and an interval of 0.15, this is the final highlight and it goes to Next();
    // with 0.4 left, it goes to a random available tile.
    CollectibleTile* tile = m_Roulette->Left() <= m_Roulette->tickRate
                                ? view->TileOf(page->Next())
                                : available[size_t(Random::Range(0, int(available.size())))];
    view->Highlight(tile);
    Haptics::Play(HapticType::LightImpact);
    rouletteTicked.Invoke();
}

void ShopView::SetInputBlocked(bool blocked) {
    if (auto* group = GetComponent<CanvasGroup>()) group->SetInteractable(!blocked);
}

// Checks everything again, because time may have passed since the button was pressed. Returning
// early leaves the currency untouched.
void ShopView::Collect() {
    Category* page = Page();
    SubTagView* view = CurrentPageView();
    // A category with every member owned would take the coins and grant nothing.
    if (!page || !view || page->IsMaxedOut() || !CanAffordPage()) return;
    // The conversion comes before the refreshes and before Last() is read, so both see the state
    // after the payment.
    m_TradeCenter->Convert(page->CurrencyId(), page->Id(), 1, [this](double p) { return TradeFunction(p); });
    UpdatePaymentValues();
    UpdateButtonInteractivity();
    view->PurchaseCollectible(page->Last());
    // Counted before the commit below, not after it.
    m_Shop->Collect();
    // The payment, the skin and what its showing marked (its unlock key) are saved at once, or none of them.
    Tech::SaveTransaction::Commit();
    Haptics::Play(HapticType::HeavyImpact);
    if (ParticleSystem* burst = confetti) burst->Play();
    PublisherSdk::TrackCustomEvent(c_PurchaseEvent,
                                   {{"Category", page->Name()}, {"Price", page->NumberOfPurchaseDone()}});
}

// A video that was not completed counts nothing and gives nothing.
void ShopView::OnRVCompleted(bool success) {
    if (!success) return;
    m_Shop->IncreaseRvWatchedCount();
    // Subscribed before the reward is given, so effects that finish during Collect are not missed.
    // The handler drops its own subscription and so serves one reward.
    if (m_CollectibleFxService)
        m_EffectsDone = m_CollectibleFxService->allCollectFXCompleted.Subscribe([this] {
            UpdateButtonInteractivity();
            m_EffectsDone.Reset();
        });
    m_CollectibleViewModel->Collect(m_Shop->RewardPackId(), 1);
    // With no effects running, no completion is to be waited for, so the subscription is dropped
    // and the buttons are updated directly.
    if (!m_CollectibleFxService || m_CollectibleFxService->FxCount() == 0) {
        m_EffectsDone.Reset();
        UpdateButtonInteractivity();
    }
}

// Makes the member the selected one and replaces the preview. The page's category receives it and
// every other category in the shop receives null.
void ShopView::OnCollectibleSelect(ICollectible* collectible) {
    Category* page = Page();
    for (Category* category : m_Shop->fullCategoryList())
        category->SelectCollectible(category == page ? collectible : nullptr);
    if (GameObject* old = m_PreviewInstance) Object::Destroy(old);
    m_PreviewInstance = nullptr;
    if (!collectible) return;
    GameObject* shown = nullptr;
    // A prefab is shown only when there is also a 3D parent for it; otherwise the flat image takes
    // over. That image is reused and is not stored in m_PreviewInstance, so the Destroy above
    // never removes it.
    if (GameObject* original = collectible->Prefab(); original && preview3D) {
        shown = Instantiate(original, preview3D.get());
        m_PreviewInstance = shown;
        if (Image* flat = preview2D) flat->gameObject()->SetActive(false);
    } else if (Image* flat = preview2D) {
        flat->gameObject()->SetActive(true);
        flat->SetSprite(Sprites::Find(collectible->Icon()));
        flat->SetColor(collectible->GetColor());
        shown = flat->gameObject();
    }
    // Neither kind of preview could be shown, so there is nothing to animate or announce.
    if (!shown) return;
    const Vector3 size = shown->transform()->localScale();
    shown->transform()->SetLocalScale(Vector3(0, 0, 0));
    m_Pop.Kill();
    m_Pop = DOScale(shown->transform(), size, c_PopSeconds);
    onPreviewObjectInstantiated.Invoke(shown);
}

Transform* ShopView::Root() const { return transform(); }

// Any collectible is accepted, but only while the view is active in the hierarchy.
bool ShopView::IsCandidateForCollectible(const ICollectible&) const { return gameObject()->activeInHierarchy(); }

void ShopView::Visit(Archive& archive) {
    CanvasView::Visit(archive);
    archive.Field("title", title);
    archive.Field("confetti", confetti);
    archive.Field("tagView", tagView);
    archive.Field("tilePrefab", tilePrefab);
    archive.Field("previousPage", previousPage);
    archive.Field("nextPage", nextPage);
    archive.Field("buttonRV", buttonRV);
    archive.Field("buttonRVText", buttonRVText);
    archive.Field("buttonPayment", buttonPayment);
    archive.Field("buttonPaymentText", buttonPaymentText);
    archive.Field("paymentMessage", paymentMessage);
    archive.Field("preview3D", preview3D);
    archive.Field("preview2D", preview2D);
    archive.Field("shopPurchaseData", shopPurchaseData);
}

}  // namespace QuilloPackages::Meta::Shop

using QuilloPackages::Meta::Shop::ShopView;
REGISTER_COMPONENT(ShopView)
