#include "app/MetaScreens.h"

#include "framework/settings/SettingsColor.h"
#include "framework/shop/ShopPurchaseData.h"
#include "framework/shop/ShopView.h"
#include "game/meta/ShopPreviewModelTransformer.h"
#include "game/racers/SkinInfo.h"
#include "game/ui/GameCollectibleTile.h"
#include "game/ui/PopUpSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuild.h"

using QuilloPackages::Meta::Shop::ShopView;
using namespace QuilloPackages::Tech::SettingsMenu;

namespace {
// Over the main menus; the settings pop-up over the shop.
constexpr int c_ShopOrder = 20;
constexpr int c_SettingsOrder = 30;
const Color c_Panel{0.11f, 0.12f, 0.18f, 1};
const Color c_Button{0.2f, 0.55f, 1, 1};
const Color c_Buy{0.22f, 0.75f, 0.35f, 1};
const Color c_Video{0.95f, 0.45f, 0.2f, 1};
const Color c_Grey{0.1f, 0.1f, 0.12f, 0.6f};
// Where the showroom model stands, seen from the menu camera: above the shop's panel.
const Vector3 c_ShowroomOffset{0, 1.5f, 11};
// The showroom floor under the model's feet, wide enough for every skin's legs.
const Vector3 c_ShowroomFloor{0, -0.5f, 0};
const Vector3 c_ShowroomFloorSize{4, 0.2f, 4};

/// Built inactive: its components wake once their fields are set, when it is first shown.
GameObject* CanvasObject(const char* name, int order) {
    GameObject* object = GameObject::Create(name);
    object->SetActive(false);
    object->AddComponent<Canvas>()->SetSortingOrder(order);
    return object;
}

/// A row of the settings list with a label on the left and its control on the right.
RectTransform* SettingsRow(GameObject& list, const char* name, float y) {
    RectTransform* row = UiBuild::Place(list, name, {0.5f, 1}, {0, y}, {760, 140});
    row->gameObject()->AddComponent<ListSubElement>();
    return row;
}

template <class T> T* AddToggleRow(GameObject& list, const char* name, const char* caption, float y) {
    RectTransform* row = SettingsRow(list, name, y);
    UiBuild::AddText(UiBuild::Place(*row->gameObject(), "Caption", {0, 0.5f}, {30, 0}, {400, 120}), caption, 60);
    RectTransform* box = UiBuild::Place(*row->gameObject(), "Switch", {1, 0.5f}, {-100, 0}, {120, 120});
    UiBuild::AddImage(box, Color{1, 1, 1, 0.25f});
    Image* tick = UiBuild::AddImage(UiBuild::Stretch(*box->gameObject(), "Tick", {12, 12}, {-12, -12}),
                                    Color{0.3f, 0.9f, 0.4f, 1});
    tick->SetSprite(Sprites::Find("Tick"));
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->SetGraphic(tick);
    return box->gameObject()->AddComponent<T>();
}
}  // namespace

void MetaScreens::Awake() {
    GameObject* templates = GameObject::Create("Templates");
    templates->transform()->SetParent(transform(), false);
    templates->SetActive(false);
    m_Templates = templates;
    m_SettingsTemplate = BuildSettingsTemplate();
    BuildShop();
}

GameObject* MetaScreens::BuildTileTemplate() {
    RectTransform* tile = UiBuild::AddRect(*m_Templates, "Tile");
    GameObject& object = *tile->gameObject();
    auto* view = object.AddComponent<GameCollectibleTile>();
    view->backgroundImage = UiBuild::AddImage(tile, Color::white);
    view->toggle = object.AddComponent<Button>();
    RectTransform* mark = UiBuild::Stretch(object, "Selected", {-10, -10}, {10, 10});
    UiBuild::AddImage(mark, Color{1, 0.85f, 0.2f, 1});
    mark->transform()->SetSiblingIndex(0);
    view->selectedFeedbackObject = mark->gameObject();
    view->collectibleIcon = UiBuild::AddImage(UiBuild::Stretch(object, "Icon", {18, 18}, {-18, -18}), Color::white);
    RectTransform* lock = UiBuild::Stretch(object, "Locked");
    UiBuild::AddImage(lock, c_Grey);
    UiBuild::AddImage(UiBuild::Stretch(*lock->gameObject(), "Padlock", {60, 60}, {-60, -60}), Color::white)
        ->SetSprite(Sprites::Find("Lock"));
    view->availabilityFeedbackObject = lock->gameObject();
    return &object;
}

void MetaScreens::BuildShop() {
    GameObject* canvas = CanvasObject("Shop", c_ShopOrder);
    canvas->transform()->SetParent(transform(), false);
    RectTransform* screen = UiBuild::Stretch(*canvas, "ShopView");
    GameObject& shopObject = *screen->gameObject();
    shopObject.AddComponent<CanvasGroup>();
    // Taps on the showroom above the panel stay in the shop.
    UiBuild::AddImage(screen, Color::clear);
    auto* shop = shopObject.AddComponent<ShopView>();
    shop->fadingDuration = 0.2f;
    RectTransform* panel = UiBuild::Place(shopObject, "Panel", {0.5f, 0}, {0, 0}, {1080, 1180});
    UiBuild::AddImage(panel, c_Panel);
    GameObject& page = *panel->gameObject();
    shop->title = UiBuild::AddText(UiBuild::Place(page, "Title", {0.5f, 1}, {0, -80}, {600, 110}), "", 72);
    shop->previousPage = UiBuild::AddButton(UiBuild::Place(page, "PreviousPage", {0, 1}, {110, -80}, {140, 110}), "<",
                                            70, c_Button, [] {});
    shop->nextPage =
        UiBuild::AddButton(UiBuild::Place(page, "NextPage", {1, 1}, {-110, -80}, {140, 110}), ">", 70, c_Button, [] {});
    shop->tagView = UiBuild::Place(page, "Tiles", {0.5f, 1}, {0, -160}, {1000, 700})->transform();
    shop->tilePrefab = BuildTileTemplate();
    RectTransform* buy = UiBuild::Place(page, "BuyButton", {0, 0}, {60, 90}, {460, 140});
    shop->buttonPayment = UiBuild::AddButton(buy, "", 60, c_Buy, [] {});
    shop->buttonPaymentText = buy->transform()->GetChild(0)->gameObject()->GetComponent<Label>();
    RectTransform* video = UiBuild::Place(page, "VideoButton", {1, 0}, {-60, 90}, {460, 140});
    shop->buttonRV = UiBuild::AddButton(video, "", 56, c_Video, [] {});
    shop->buttonRVText = video->transform()->GetChild(0)->gameObject()->GetComponent<Label>();
    shop->paymentMessage =
        UiBuild::AddText(UiBuild::Place(page, "PaymentMessage", {0.5f, 0}, {0, 90}, {1000, 140}), "", 56);
    shop->shopPurchaseData = Resources::Load<QuilloPackages::Meta::Shop::ShopPurchaseData>(c_ShopPurchaseDataPath);
    m_CloseButton = UiBuild::AddButton(UiBuild::Place(shopObject, "CloseButton", {1, 1}, {-110, -110}, {140, 140}), "X",
                                       70, Color{0.9f, 0.25f, 0.3f, 1}, [shop] { shop->Close(); });
    m_CloseButton->gameObject()->AddComponent<BackAction>();
    shop->preview2D =
        UiBuild::AddImage(UiBuild::Place(shopObject, "Preview2D", {0.5f, 1}, {0, -300}, {400, 400}), Color::white);
    shop->preview2D->gameObject()->SetActive(false);

    // The showroom: placed in front of the menu camera when the shop opens; the model stands on its floor.
    GameObject* showroom = GameObject::Create("Showroom");
    showroom->SetActive(false);
    showroom->transform()->SetParent(transform(), false);
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetParent(showroom->transform(), false);
    floor->transform()->SetLocalPosition(c_ShowroomFloor);
    floor->SetLayer(LayerMask::NameToLayer("Showroom/Floor"));
    floor->AddComponent<BoxCollider>()->SetSize(c_ShowroomFloorSize);
    m_Showroom = showroom;
    shop->preview3D = showroom->transform();
    auto* transformer = showroom->AddComponent<ShopPreviewModelTransformer>();
    transformer->defaultSkin = Resources::Load<SkinInfo>(c_DefaultSkinPath);
    showroom->SetActive(true);
    canvas->SetActive(true);
    m_ShopView = shop;
    m_ShopShown = shop->visibilityChanged.Subscribe([this](auto*) { OnShopVisibilityChanged(); });
    m_ShopPreviews = shop->onPreviewObjectInstantiated.Subscribe(
        [transformer = Ref<ShopPreviewModelTransformer>(transformer)](GameObject* preview) {
            if (transformer) transformer->OnPreviewObjectInstantiated(preview);
        });
}

GameObject* MetaScreens::BuildSettingsTemplate() {
    GameObject* canvas = CanvasObject("SettingsPopUp", c_SettingsOrder);
    canvas->transform()->SetParent(m_Templates->transform(), false);
    RectTransform* screen = UiBuild::Stretch(*canvas, "PopUp");
    screen->gameObject()->AddComponent<PopUpSettings>();
    UiBuild::AddImage(screen, Color{0, 0, 0, 0.55f});
    RectTransform* card = UiBuild::Place(*screen->gameObject(), "Card", {0.5f, 0.5f}, {0, 0}, {860, 900});
    UiBuild::AddImage(card, c_Panel)->gameObject()->AddComponent<MainSettingsColor>();
    GameObject& list = *card->gameObject();
    UiBuild::AddText(UiBuild::Place(list, "Title", {0.5f, 1}, {0, -90}, {760, 110}), "Settings", 72)
        ->gameObject()
        ->AddComponent<SecondarySettingsColor>();
    AddToggleRow<SoundToggle>(list, "SoundRow", "Sound", -240);
    AddToggleRow<HapticToggle>(list, "HapticRow", "Haptics", -400);
    RectTransform* consentRow = SettingsRow(list, "ConsentRow", -560);
    UiBuild::AddButton(consentRow, "Privacy settings", 50, c_Button, [] {});
    consentRow->gameObject()->AddComponent<WithdrawConsentButton>();
    RectTransform* closeRow = SettingsRow(list, "CloseRow", -740);
    UiBuild::AddButton(closeRow, "Close", 56, Color{0.9f, 0.25f, 0.3f, 1}, [] {});
    closeRow->gameObject()->AddComponent<CloseSettingsButton>();
    closeRow->gameObject()->AddComponent<BackAction>();
    // Copies wake up at once; the template itself sleeps under the inactive holder.
    canvas->SetActive(true);
    return canvas;
}

Button* MetaScreens::closeButton() const { return m_CloseButton; }
GameObject* MetaScreens::settingsTemplate() const { return m_SettingsTemplate; }
ShopView* MetaScreens::shopView() const { return m_ShopView; }

bool MetaScreens::ShopOpen() const {
    const ShopView* shop = m_ShopView;
    return shop && shop->gameObject()->activeInHierarchy();
}

void MetaScreens::OnShopVisibilityChanged() {
    // Asked while the view still has its old state: an opening shop is still inactive.
    const bool opening = !ShopOpen();
    Transform* showroom = m_Showroom ? m_Showroom->transform() : nullptr;
    if (!showroom || !opening) return;
    if (const Camera* camera = Camera::main()) {
        showroom->SetPosition(camera->transform()->TransformPoint(c_ShowroomOffset));
        showroom->SetRotation(Quat::Euler(Vector3(0, camera->transform()->eulerAngles().y, 0)));
    }
}

REGISTER_COMPONENT(MetaScreens)
