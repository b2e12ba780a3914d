/*
 * Builds the skin shop, its showroom and the settings pop-up in code, then has the skins'
 * portraits drawn, one step a frame. Awake makes an inactive holder first, because the settings
 * template and the shop's tile template both hang under it. Each screen is put together while
 * inactive and switched on once its fields are filled in. After that the shop view drives the rest
 * through two subscriptions: a change of visibility moves the showroom in front of the camera, and
 * a new preview object is passed to the transformer on the showroom. Update uses that same
 * transformer for the portraits.
 */
#include "app/MetaScreens.h"

#include "app/SkinPortraits.h"
#include "framework/localization/LocalizedText.h"
#include "framework/settings/SettingsColor.h"
#include "framework/settings/VolumeSlider.h"
#include "framework/shop/ShopPurchaseData.h"
#include "framework/shop/ShopView.h"
#include "game/meta/ShopPreviewModelTransformer.h"
#include "game/racers/SkinInfo.h"
#include "game/ui/GameCollectibleTile.h"
#include "game/ui/PopUpSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuild.h"

using QuilloPackages::Meta::Shop::ShopView;
using namespace QuilloPackages::Tech::SettingsMenu;
using QuilloPackages::Tool::Localize;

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
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetSortingOrder(order);
    canvas->SetScreenMatchMode(ScreenMatchMode::Expand);
    return object;
}

/// The settings card's rows, stacked from under the title down, each a caption on the left and its control on
/// the right; the card grows to hold them. A new setting is one more `Add`.
class SettingsRows {
public:
    // A pitch of 160 with rows 140 high leaves gaps of 20. c_Top is the room for the title,
    // c_Bottom the margin under the last row.
    static constexpr float c_Width = 760, c_Height = 140, c_Pitch = 160, c_Top = 190, c_Bottom = 60;
    static constexpr float c_CaptionSize = 60;

    explicit SettingsRows(RectTransform& card) : m_Card(card) {}

    /// A row; its caption (a localisation key; none for a row that is one wide control) on the left.
    RectTransform* Add(const char* name, const char* captionKey = nullptr) {
        // Rows hang from the card's top edge, so their offsets are negative: the third row
        // (m_Count 2) goes to -190 - 2 * 160 = -510. This holds however tall the card grows, since
        // no placed row depends on its height.
        RectTransform* row =
            UiBuild::Place(*m_Card.gameObject(), name, {0.5f, 1}, {0, -c_Top - m_Count * c_Pitch}, {c_Width, c_Height});
        row->gameObject()->AddComponent<ListSubElement>();
        if (captionKey)
            Localize(UiBuild::AddText(UiBuild::Place(*row->gameObject(), "Caption", {0, 0.5f}, {30, 0}, {420, 120}), "",
                                      c_CaptionSize),
                     captionKey)
                ->SetAlignment(TextAlignment::Left);
        // Counts the row just placed, so it has to run before ++m_Count. The seventh row (m_Count
        // 6) gives 190 + 960 + 140 + 60 = 1350. The width is kept as the caller set it.
        m_Card.SetSizeDelta({m_Card.sizeDelta().x, c_Top + float(m_Count) * c_Pitch + c_Height + c_Bottom});
        ++m_Count;
        return row;
    }

    /// A switch on the right of a captioned row.
    template <class T> T* AddToggle(const char* name, const char* captionKey) {
        RectTransform* box =
            UiBuild::Place(*Add(name, captionKey)->gameObject(), "Switch", {1, 0.5f}, {-100, 0}, {120, 120});
        UiBuild::AddImage(box, Color{1, 1, 1, 0.25f});
        Image* tick = UiBuild::AddImage(UiBuild::Stretch(*box->gameObject(), "Tick", {12, 12}, {-12, -12}),
                                        Color{0.3f, 0.9f, 0.4f, 1});
        tick->SetSprite(Sprites::Find("Tick"));
        // The box carries both the Toggle and T, in that order, so the switch is complete when T
        // joins it.
        auto* toggle = box->gameObject()->AddComponent<Toggle>();
        toggle->SetGraphic(tick);
        return box->gameObject()->AddComponent<T>();
    }

    /// A button across the row (no caption), or on the right of a captioned one; the handler beside it.
    template <class T>
    T* AddButton(const char* name, const char* captionKey, const char* buttonKey, const Color& color) {
        RectTransform* row = Add(name, captionKey);
        // Without a caption the row itself becomes the button, 760 wide; with one, the button is a
        // child 320 wide at the right end.
        RectTransform* place =
            captionKey ? UiBuild::Place(*row->gameObject(), "Button", {1, 0.5f}, {-20, 0}, {320, 120}) : row;
        Button* button = UiBuild::AddButton(place, "", 50, color, [] {});
        // The label is expected as the button's first child. That holds even when the button is
        // the row itself, because a row without a caption has no children before AddButton runs.
        Label* label = button->transform()->GetChild(0)->gameObject()->GetComponent<Label>();
        if (buttonKey) Localize(label, buttonKey);
        return place->gameObject()->AddComponent<T>();
    }

    /// Music or effects volume: a caption, a lower and a raise button around a bar, kept under `key`.
    void AddVolume(const char* name, const char* captionKey, const char* key) {
        // Add gets no caption key, as its caption is 420 wide and the lower button is placed 400
        // in from the right of a 760-wide row, at 360. The caption made here is 230 wide in
        // smaller type, which leaves room for both buttons and the bar.
        GameObject& line = *Add(name)->gameObject();
        Localize(UiBuild::AddText(UiBuild::Place(line, "Caption", {0, 0.5f}, {30, 0}, {230, 120}), "", 52), captionKey)
            ->SetAlignment(TextAlignment::Left);
        auto* volume = line.AddComponent<VolumeSlider>();
        // Filled in after AddComponent, which works only because the pop-up is still inactive; on
        // an active object the slider would wake without its key and buttons.
        volume->m_Key = key;
        volume->m_Lower =
            UiBuild::AddButton(UiBuild::Place(line, "Lower", {1, 0.5f}, {-400, 0}, {90, 90}), "-", 60, c_Button, [] {});
        volume->m_Raise =
            UiBuild::AddButton(UiBuild::Place(line, "Raise", {1, 0.5f}, {-40, 0}, {90, 90}), "+", 60, c_Button, [] {});
        RectTransform* bar = UiBuild::Place(line, "Level", {1, 0.5f}, {-145, 0}, {240, 36});
        UiBuild::AddImage(bar, Color{1, 1, 1, 0.25f});
        RectTransform* fill = UiBuild::Stretch(*bar->gameObject(), "Fill", {4, 4}, {-4, -4});
        UiBuild::AddImage(fill, Color{0.3f, 0.9f, 0.4f, 1});
        auto* slider = bar->gameObject()->AddComponent<Slider>();
        slider->SetFillRect(fill);
        volume->m_Slider = slider;
    }

private:
    RectTransform& m_Card;
    int m_Count = 0;
};
}  // namespace

void MetaScreens::Awake() {
    GameObject* templates = GameObject::Create("Templates");
    templates->transform()->SetParent(transform(), false);
    templates->SetActive(false);
    m_Templates = templates;
    m_SettingsTemplate = BuildSettingsTemplate();
    BuildShop();
}

// Makes the one tile the shop copies from, under the inactive holder, and hands its parts to
// GameCollectibleTile as fields. The order of the children matters: mark, icon, lock, each drawn
// over the one before.
GameObject* MetaScreens::BuildTileTemplate() {
    RectTransform* tile = UiBuild::AddRect(*m_Templates, "Tile");
    GameObject& object = *tile->gameObject();
    auto* view = object.AddComponent<GameCollectibleTile>();
    view->backgroundImage = UiBuild::AddImage(tile, Color::white);
    view->toggle = object.AddComponent<Button>();
    // Reaches 10 beyond the tile on every side, whereas the icon below is held 18 inside it, so a
    // selected tile shows a band of this colour around its icon.
    RectTransform* mark = UiBuild::Stretch(object, "Selected", {-10, -10}, {10, 10});
    UiBuild::AddImage(mark, Color{1, 0.85f, 0.2f, 1});
    mark->transform()->SetSiblingIndex(0);
    view->selectedFeedbackObject = mark->gameObject();
    view->collectibleIcon = UiBuild::AddImage(UiBuild::Stretch(object, "Icon", {18, 18}, {-18, -18}), Color::white);
    // Covers the whole tile in grey with alpha 0.6, so the icon of a locked skin still shows dimly
    // through it.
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
    // Unseen until it opens: the view hides itself only once the framework has started, a frame later.
    auto* shopGroup = shopObject.AddComponent<CanvasGroup>();
    shopGroup->SetAlpha(0);
    // The screen takes up the whole canvas with a clear image, so with raycasts left on it would
    // swallow taps meant for the menus under it.
    shopGroup->SetBlocksRaycasts(false);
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
    shop->tagView = UiBuild::Place(page, "Tiles", {0.5f, 1}, {0, -190}, {1000, 700})->transform();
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
    // The handler keeps a bare pointer to the view, which stays valid because the button lives
    // under the view's own object.
    m_CloseButton = UiBuild::AddButton(UiBuild::Place(shopObject, "CloseButton", {1, 1}, {-110, -110}, {140, 140}), "✕",
                                       70, Color{0.9f, 0.25f, 0.3f, 1}, [shop] { shop->Close(); });
    m_CloseButton->gameObject()->AddComponent<BackAction>();
    shop->preview2D =
        UiBuild::AddImage(UiBuild::Place(shopObject, "Preview2D", {0.5f, 1}, {0, -300}, {400, 400}), Color::white);
    shop->preview2D->gameObject()->SetActive(false);

    // The showroom: placed in front of the menu camera when the shop opens; the model stands on its floor.
    GameObject* showroom = GameObject::Create("Showroom");
    // Inactive while it is assembled, so that the transformer wakes with defaultSkin already set.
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
    m_Inert = transformer;
    transformer->defaultSkin = Resources::Load<SkinInfo>(c_DefaultSkinPath);
    // The showroom is switched on before the canvas, so the shop view wakes with its 3D preview
    // stand ready and its fields set.
    showroom->SetActive(true);
    canvas->SetActive(true);
    m_ShopView = shop;
    m_ShopShown = shop->visibilityChanged.Subscribe([this](auto*) { OnShopVisibilityChanged(); });
    // A Ref is captured instead of the bare pointer, and tested on each call, so a preview made
    // after the transformer is gone is ignored.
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
    // Starts with no height; SettingsRows sets it anew with each row added, while the title hangs
    // from the top edge and so keeps its distance from it.
    RectTransform* card = UiBuild::Place(*screen->gameObject(), "Card", {0.5f, 0.5f}, {0, 0}, {860, 0});
    UiBuild::AddImage(card, c_Panel)->gameObject()->AddComponent<MainSettingsColor>();
    Localize(UiBuild::AddText(UiBuild::Place(*card->gameObject(), "Title", {0.5f, 1}, {0, -90}, {760, 110}), "", 72),
             "UI_Settings")
        ->gameObject()
        ->AddComponent<SecondarySettingsColor>();
    SettingsRows rows(*card);
    rows.AddToggle<SoundToggle>("SoundRow", "Settings_Sound");
    rows.AddToggle<HapticToggle>("HapticRow", "Settings_Haptics");
    rows.AddVolume("MusicRow", "UI_Music", VolumeSlider::c_MusicKey);
    rows.AddVolume("EffectsRow", "UI_Effects", VolumeSlider::c_EffectsKey);
    rows.AddButton<LanguageButton>("LanguageRow", "Settings_Language", nullptr, c_Button);
    rows.AddButton<WithdrawConsentButton>("ConsentRow", nullptr, "Settings_Privacy", c_Button);
    rows.AddButton<CloseSettingsButton>("CloseRow", nullptr, "Settings_Close", Color{0.9f, 0.25f, 0.3f, 1})
        ->gameObject()
        ->AddComponent<BackAction>();
    // Copies wake up at once; the template itself sleeps under the inactive holder.
    canvas->SetActive(true);
    return canvas;
}

// Goes through three states: waiting for a window to draw the game, stepping the studio, done.
// Begin and the first Step fall in different frames, and there is one Step a frame. When Step
// returns true the studio is released and the flag makes later frames return at once.
void MetaScreens::Update() {
    if (m_PortraitsDrawn) return;
    if (m_Studio) {
        m_PortraitsDrawn = m_Studio->Step();
        if (m_PortraitsDrawn) m_Studio.reset();
        return;
    }
    ShopPreviewModelTransformer* inert = m_Inert;
    if (!inert || !Engine::Get().System<RenderWorld>().watched()) return;
    m_Studio = std::make_unique<SkinPortraitStudio>();
    m_Studio->Begin(*inert);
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
    // Closing leaves the showroom where it stands, and so does opening without a main camera.
    Transform* showroom = m_Showroom ? m_Showroom->transform() : nullptr;
    if (!showroom || !opening) return;
    if (const Camera* camera = Camera::main()) {
        // The offset is taken in the camera's own axes: for an unturned, unscaled camera at (0, 5,
        // -10) the showroom goes to (0, 6.5, 1). A tilted camera therefore moves the spot up or
        // down with its view.
        showroom->SetPosition(camera->transform()->TransformPoint(c_ShowroomOffset));
        // Only the turn about the vertical axis is taken over, so the floor stays level and the
        // model upright under a camera that looks down.
        showroom->SetRotation(Quat::Euler(Vector3(0, camera->transform()->eulerAngles().y, 0)));
    }
}

REGISTER_COMPONENT(MetaScreens)
