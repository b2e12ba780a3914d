/*
 * Assembles the menu, start gauge and race progress screens by creating their objects in code and
 * handing the parts to the view components through public fields. Each screen's panel stays
 * inactive until its fields are set and is then switched on, so that a view does not start half
 * wired. Two main menus come from one template, and the second gets an upgrade panel before it is
 * switched on. The unlock announcer is built after both menus because it looks up a label in each.
 * Sibling order matters throughout, since later objects are drawn over earlier ones.
 */
#include "app/Menus.h"

#include <string>

#include "app/ScreenParts.h"
#include "framework/localization/LocalizedText.h"
#include "framework/settings/SettingsHandler.h"
#include "framework/shop/ShopView.h"
#include "game/meta/LegendaryUnlock.h"
#include "game/ui/IncrementalButton.h"
#include "game/ui/IncrementalMainMenuView.h"
#include "game/ui/IncrementalUI.h"
#include "game/ui/PopUpSettings.h"
#include "game/ui/ProgressionView.h"
#include "game/ui/StartView.h"
#include "game/ui/UnlockProgressionUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiBuild.h"

using namespace UiBuild;
using namespace ScreenParts;
using QuilloPackages::Tech::SettingsMenu::ListSubElement;
using QuilloPackages::Tech::SettingsMenu::SettingsButton;
using QuilloPackages::Tool::Localize;

namespace {
const Color c_Track{0.06f, 0.07f, 0.16f, 0.8f};
const Color c_Fill{0.36f, 0.86f, 0.42f, 1};
const Color c_FillDone{1.0f, 0.76f, 0.12f, 1};
const Color c_Perfect{1.0f, 0.86f, 0.2f, 1};
const Color c_UpgradePanel{0.11f, 0.12f, 0.18f, 0.92f};
const Color c_Tab{0.2f, 0.55f, 1, 1};
const Color c_CannotBuy{0.1f, 0.1f, 0.12f, 0.6f};

constexpr float c_TitleSize = 120, c_ButtonTextSize = 80, c_SmallTextSize = 48;
constexpr Vector2 c_PlaySize{640, 200};
// Used twice: as the name of the news label in each menu and as the key by which BuildMenus finds
// that label again.
constexpr const char* c_LegendaryNews = "LegendaryNews";

// The start gauge: the arrow sweeps c_SweepDegrees up from pointing straight down; the tiers' thresholds
// are their widths from the bottom, narrowest (best) first.
constexpr float c_BottomDegrees = -90, c_SweepDegrees = 120;
// The degrees count from the bottom of the sweep, not from the previous zone, so the slices
// overlap. Tier 2 is 70 degrees wide but shows only from 35 to 70, because tiers 0 and 1 are drawn
// over the rest.
struct TierZone {
    float degrees;
    int tier;
    Color color;
};
// Keep these in ascending order of degrees: the start screen draws them in reverse so that the
// narrow ones stay visible, and hands the thresholds to the view in this order.
constexpr TierZone c_TierZones[] = {
    {12, 0, {0.30f, 0.90f, 0.35f, 1}},
    {35, 1, {0.95f, 0.90f, 0.25f, 1}},
    {70, 2, {0.98f, 0.58f, 0.15f, 1}},
};
// Shows from 70 to 120 degrees, past the last threshold. This zone has no entry in the table and
// no threshold marker.
const Color c_WorstZone{0.90f, 0.25f, 0.25f, 1};
constexpr float c_GaugeRadius = 360;
// The gauge's hub from the bottom centre: its fan reaches from the hint up past the button beside it.
constexpr float c_GaugeHubX = -270;
constexpr float c_GaugeHubY = 560;

/// An image that lets taps through to the touch area under it.
Image* AddDecor(RectTransform* rect, const Color& color) {
    Image* image = AddImage(rect, color);
    image->SetRaycastTarget(false);
    return image;
}

/// A marker of a rotation about the screen's normal.
Transform* AddMarker(GameObject& gauge, const std::string& name, float degrees) {
    // The marker has no image; it only carries an angle in the gauge's own space, where the arrow
    // turns too.
    RectTransform* marker = AddRect(gauge, name);
    marker->transform()->SetLocalRotation(Quat::Euler(0, 0, degrees));
    return marker->transform();
}

/// A pie slice of the gauge from the bottom, as wide as the zone.
void AddZone(GameObject& gauge, const std::string& name, float degrees, const Color& color) {
    // Every slice is a full disc around the hub, of which only a part is filled. Filling starts at
    // the bottom and runs anticlockwise, the way the arrow rises; a 35-degree zone fills 35 / 360,
    // about 0.097 of the disc.
    Image* zone = AddDecor(Place(gauge, name, {0.5f, 0.5f}, {0, 0}, {2 * c_GaugeRadius, 2 * c_GaugeRadius}), color);
    zone->SetSprite(Sprites::Find("Badge"));
    zone->SetType(Image::Type::Filled);
    zone->SetFillMethod(Image::FillMethod::Radial360);
    zone->SetFillOrigin(Image::c_Origin360Bottom);
    zone->SetFillClockwise(false);
    zone->SetFillAmount(degrees / 360);
}

UnlockProgressionUI* BuildUnlockBar(GameObject& menu) {
    // Inactive while the fields below are set, so that the component does not start before it has
    // its parts. Switching it on again at the end has no visible effect until the menu around it
    // is active as well.
    RectTransform* widget = Place(menu, "UnlockProgression", {0.5f, 1}, {0, -470}, {900, 220});
    widget->gameObject()->SetActive(false);
    auto* unlock = widget->gameObject()->AddComponent<UnlockProgressionUI>();
    Image* thumbnail = AddImage(Place(*widget->gameObject(), "Thumbnail", {0, 0.5f}, {0, 0}, {170, 170}), Color::white);
    thumbnail->SetPreserveAspect(true);
    unlock->m_Thumbnail = thumbnail;
    RectTransform* bar = Place(*widget->gameObject(), "Bar", {0, 0.5f}, {220, 20}, {660, 70});
    AddImage(bar, c_Track);
    unlock->m_BarTransform = bar;
    // Both fill images stretch over this one rect, so resizing it resizes the two together. The
    // count is added after it and therefore stays readable on top of the fill.
    RectTransform* fill = Stretch(*bar->gameObject(), "Fill");
    unlock->m_FillTransform = fill;
    unlock->m_InProgressFill = AddImage(Stretch(*fill->gameObject(), "InProgress"), c_Fill);
    unlock->m_CompletedFill = AddImage(Stretch(*fill->gameObject(), "Completed"), c_FillDone);
    unlock->m_Count = OutlinedText(Stretch(*bar->gameObject(), "Count"), "", c_SmallTextSize);
    unlock->m_RequiredDisplay = OutlinedText(Place(*widget->gameObject(), "Required", {0, 0.5f}, {220, -60}, {660, 60}),
                                             "", c_SmallTextSize * 0.8f);
    widget->gameObject()->SetActive(true);
    return unlock;
}

/// A main menu's panel, left inactive for the caller to finish.
template <class T> GameObject* BuildMainMenu(GameObject& canvas, const std::string& name, const MenuLinks& links) {
    GameObject* object = PanelObject(canvas, name);
    // T has to offer the fields set below and the OnPlayButton and OnGDPRButton methods; both menu
    // views are built through this one function. The button callbacks keep the plain pointer, as
    // the buttons are children of the object that carries the menu.
    auto* menu = object->AddComponent<T>();
    menu->m_LevelText = OutlinedText(Place(*object, "Level", {0.5f, 1}, {0, -250}, {1000, 180}), "", c_TitleSize);
    menu->m_ProgressionUI = BuildUnlockBar(*object);
    // Shown by the Legendary unlock when a theme brought a skin.
    OutlinedText(Place(*object, c_LegendaryNews, {0.5f, 1}, {0, -700}, {1000, 70}), "", c_SmallTextSize, c_FillDone)
        ->gameObject()
        ->SetActive(false);

    Button* play = AddButton(Place(*object, "Play", {0.5f, 0}, {0, 340}, c_PlaySize), "", c_ButtonTextSize,
                             c_ContinueColor, [menu] { menu->OnPlayButton(); });
    // The button's own text is left empty and an outlined label is laid over it, which Localize
    // ties to the text key.
    Localize(OutlinedText(Stretch(*play->gameObject(), "Label"), "", c_ButtonTextSize), "UI_Play");
    menu->m_PlayBtn = play->gameObject();
    play->gameObject()->AddComponent<DefaultFocus>();

    Button* consent = AddButton(Place(*object, "Consent", {0, 0}, {180, 110}, {300, 110}), "", c_SmallTextSize,
                                c_SkipColor, [menu] { menu->OnGDPRButton(); });
    Localize(OutlinedText(Stretch(*consent->gameObject(), "Label"), "", c_SmallTextSize * 0.8f), "UI_Privacy");
    menu->m_GDPRBtn = consent->gameObject();
    consent->gameObject()->SetActive(false);

    // Inactive until the menu starts: it offers the shop then.
    Button* shopButton = AddButton(Place(*object, "Shop", {0, 1}, {40, -40}, {300, 130}), "", c_SmallTextSize,
                                   c_SkipColor, [shop = Ref<QuilloPackages::Meta::Shop::ShopView>(links.shop)] {
                                       if (QuilloPackages::Meta::Shop::ShopView* view = shop) view->Open();
                                   });
    Localize(OutlinedText(Stretch(*shopButton->gameObject(), "Label"), "", c_SmallTextSize), "UI_Shop");
    menu->m_ShopBtn = shopButton->gameObject();
    shopButton->gameObject()->SetActive(false);

    // The settings button makes the pop-up from the template, or shows the one another menu made.
    RectTransform* settings = Place(*object, "Settings", {1, 1}, {-40, -40}, {300, 130});
    settings->gameObject()->AddComponent<ListSubElement>();
    // The click handler is empty on purpose: opening the pop-up is the job of the SettingsButton
    // component added below.
    AddButton(settings, "", c_SmallTextSize, c_SkipColor, [] {});
    Localize(OutlinedText(Stretch(*settings->gameObject(), "Label"), "", c_SmallTextSize), "UI_Settings");
    settings->gameObject()->AddComponent<SettingsButton>()->m_SettingsCanvasPrefab = links.settingsTemplate;
    return object;
}

/// The upgrade panel above play: a tab per upgrade, the upgrade's title and description in its colour,
/// and the buy button with the next step's price.
void BuildUpgradePanel(GameObject& menu) {
    // The panel is a child of a menu that is still inactive, so IncrementalUI can be added first
    // and get its fields afterwards. Calling this on an active menu would break that order.
    RectTransform* panel = Place(menu, "Upgrades", {0.5f, 0}, {0, 600}, {980, 540});
    AddImage(panel, c_UpgradePanel);
    GameObject& holder = *panel->gameObject();
    auto* ui = holder.AddComponent<IncrementalUI>();
    // The legs tab hangs from the left edge and the parachute tab from the right, each 30 in. Two
    // tabs of 440 in a panel of 980 leave 980 - 2 * 470 = 40 between them.
    for (const bool legs : {true, false}) {
        Button* tab =
            AddButton(Place(holder, legs ? "LegsTab" : "ParachuteTab", {legs ? 0.0f : 1.0f, 1},
                            {legs ? 30.0f : -30.0f, -30}, {440, 100}),
                      "", 50, c_Tab, [ui, legs] { legs ? ui->ClickLegsCategory() : ui->ClickParachuteCategory(); });
        // Relies on AddButton making its label the button's first child, even when the text is
        // empty.
        Localize(tab->transform()->GetChild(0)->gameObject()->GetComponent<Label>(),
                 legs ? "Upgrade_LegsTab" : "Upgrade_ParachuteTab");
    }
    Image* accent = AddImage(Place(holder, "Accent", {0.5f, 1}, {0, -140}, {920, 12}), Color::white);
    ui->m_StatTitle = OutlinedText(Place(holder, "Title", {0.5f, 1}, {0, -165}, {900, 80}), "", 64);
    ui->m_StepText = OutlinedText(Place(holder, "Step", {1, 1}, {-40, -170}, {280, 70}), "", 40);
    ui->m_StepText->SetAlignment(TextAlignment::Right);
    ui->m_StatDescription = OutlinedText(Place(holder, "Description", {0.5f, 1}, {0, -250}, {900, 110}), "", 42);
    RectTransform* buy = Place(holder, "BuyButton", {0.5f, 0}, {0, 30}, {460, 110});
    // Another empty handler: the purchase is left to the IncrementalButton component, which gets
    // the Button below.
    AddButton(buy, "", 54, c_ContinueColor, [] {});
    auto* button = buy->gameObject()->AddComponent<IncrementalButton>();
    button->m_Button = buy->gameObject()->GetComponent<Button>();
    // Child 0 is the label AddButton made, and it becomes the price text. The overlay is added
    // after it, so it leaves that index alone and covers the label when shown.
    button->m_MoneyCount = buy->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<Label>();
    button->m_UninteractableOverlay = AddImage(Stretch(*buy->gameObject(), "CannotBuy"), c_CannotBuy);
    ui->m_BuyButton = button;
    // The accent strip and the title are the parts handed over for colouring.
    ui->m_ColoringImages = {Ref<Image>(accent)};
    ui->m_ColoringTexts = {ui->m_StatTitle};
}

void BuildStartScreen(GameObject& canvas) {
    GameObject* object = PanelObject(canvas, "StartView");
    auto* view = object->AddComponent<StartView>();

    // The whole screen stops the arrow; the video button sits over it.
    Image* area = AddImage(Stretch(*object, "TapArea"), Color::clear);
    // The image is fully transparent but still has to receive the press. It is the panel's first
    // child, so whatever is added later lies over it; the gauge's images let taps through for that
    // reason.
    area->SetRaycastTarget(true);
    view->m_ArrowInputTrigger = area->gameObject()->AddComponent<EventTrigger>();
    // A control too, so that the keyboard's or a controller's press taps it as a finger does.
    area->gameObject()->AddComponent<Button>();
    area->gameObject()->AddComponent<DefaultFocus>();

    // Under the start line's racers, so that the launch stays in sight: held above the hint by the bottom edge in
    // any window shape, and far enough left that its fan clears the super-start button at the bottom right.
    RectTransform* gauge = Place(*object, "Gauge", {0.5f, 0}, {c_GaugeHubX, c_GaugeHubY}, {10, 10});
    GameObject& gaugeObject = *gauge->gameObject();
    // Widest first: the 120-degree slice goes down, then 70, 35 and 12 on top of it. In any other
    // order a wide slice would hide the narrower ones, as they all start at the bottom.
    AddZone(gaugeObject, "Zone3", c_SweepDegrees, c_WorstZone);
    for (int i = int(std::size(c_TierZones)) - 1; i >= 0; --i)
        AddZone(gaugeObject, "Zone" + std::to_string(c_TierZones[i].tier), c_TierZones[i].degrees,
                c_TierZones[i].color);
    // The sweep runs from -90 degrees, straight down, to -90 + 120 = 30, a little above level on
    // the right.
    view->m_BottomRotation = AddMarker(gaugeObject, "Bottom", c_BottomDegrees);
    view->m_TopRotation = AddMarker(gaugeObject, "Top", c_BottomDegrees + c_SweepDegrees);
    // The thresholds land at -78, -55 and -20 degrees for tiers 0, 1 and 2. They use the same
    // widths as the slices, so the colours and the limits the view gets cannot drift apart.
    for (const TierZone& zone : c_TierZones)
        view->m_Angles.push_back(
            {AddMarker(gaugeObject, "Threshold" + std::to_string(zone.tier), c_BottomDegrees + zone.degrees),
             zone.tier});
    RectTransform* arrow = AddRect(gaugeObject, "Arrow");
    // The pivot at the middle of the left end makes the arrow turn about the hub, and at rotation
    // 0 it points right, which is what the marker angles assume. At 360 + 40 = 400 long, it
    // reaches past the rim of the fan.
    arrow->SetPivot({0, 0.5f});
    arrow->SetSizeDelta({c_GaugeRadius + 40, 36});
    AddDecor(Stretch(*arrow->gameObject(), "Shaft"), Color::white);
    view->m_Arrow = arrow->transform();
    // Added after the arrow to cover the end it turns on.
    AddDecor(Place(gaugeObject, "Hub", {0.5f, 0.5f}, {0, 0}, {90, 90}), Color::white)
        ->SetSprite(Sprites::Find("Badge"));

    Label* wording =
        OutlinedText(Place(*object, "Wording", {0.5f, 0.5f}, {0, 560}, {1000, 360}), "", c_TitleSize * 1.2f, c_Perfect);
    view->m_Wording = wording;
    Localize(OutlinedText(Place(*object, "Hint", {0.5f, 0}, {0, 90}, {1000, 120}), "", c_ButtonTextSize * 0.8f),
             "UI_TapToLaunch");

    // Added after the tap area, so a press on this button reaches the button and does not stop the
    // arrow.
    Button* video = AddButton(Place(*object, "SuperStart", {1, 0}, {-40, 260}, {420, 160}), "", c_ButtonTextSize,
                              c_VideoColor, [view] { view->OnRVButton(); });
    Localize(OutlinedText(Stretch(*video->gameObject(), "Label"), "", c_ButtonTextSize * 0.8f), "UI_SuperStart");
    view->m_RVButton = video;
    object->SetActive(true);
}

void BuildProgressionBar(GameObject& canvas) {
    GameObject* object = PanelObject(canvas, "ProgressionView");
    auto* view = object->AddComponent<ProgressionView>();
    RectTransform* bar = Place(*object, "Bar", {0.5f, 1}, {0, -130}, {640, 56});
    // The track is itself a horizontally filled image and goes to the view separately from the
    // slider, which drives the inner fill.
    Image* track = AddImage(bar, c_Track);
    track->SetType(Image::Type::Filled);
    track->SetFillMethod(Image::FillMethod::Horizontal);
    view->m_ProgressionBar = track;
    // The inset of 6 on every side leaves a rim of the track visible around the fill.
    RectTransform* fill = Stretch(*bar->gameObject(), "Fill", {6, 6}, {-6, -6});
    AddImage(fill, c_Fill);
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    view->m_ProgressionSlider = slider;
    // The first pass makes the current level's disc at the left end, the second the next level's
    // at the right. The conditional at the end of the loop picks the view's field that takes the
    // number label.
    for (const bool next : {false, true}) {
        RectTransform* disc = Place(*bar->gameObject(), next ? "Next" : "Actual", {next ? 1.0f : 0.0f, 0.5f},
                                    {next ? 70.0f : -70.0f, 0}, {130, 130});
        AddImage(disc, next ? c_SkipColor : c_Fill)->SetSprite(Sprites::Find("Badge"));
        Label* number = OutlinedText(Stretch(*disc->gameObject(), "Number"), "", c_SmallTextSize * 1.2f);
        (next ? view->m_NextLevelText : view->m_ActualLevelText) = number;
    }
    RectTransform* tips = Place(*object, "EliminationTips", {0.5f, 1}, {0, -250}, {1000, 90});
    view->m_EliminationTips = tips->gameObject();
    view->m_EliminationText = OutlinedText(tips, "", c_SmallTextSize);
    object->SetActive(true);
}
}  // namespace

void BuildMenus(GameObject& canvas, const MenuLinks& links) {
    GameObject* classicMenu = BuildMainMenu<MainMenuView>(canvas, "MainMenuView", links);
    classicMenu->SetActive(true);
    GameObject* upgradeMenu = BuildMainMenu<IncrementalMainMenuView>(canvas, "IncrementalMainMenuView", links);
    // Has to come before the menu is switched on, since the panel's component gets its fields in
    // there.
    BuildUpgradePanel(*upgradeMenu);
    upgradeMenu->SetActive(true);
    GameObject* legendary = GameObject::Create("LegendaryUnlock");
    // Kept inactive until the announcement list is filled from both menus.
    legendary->SetActive(false);
    auto* unlock = legendary->AddComponent<LegendaryUnlock>();
    // The lookup goes by name and its result is used directly, so the news label must stay a
    // direct child of each menu under c_LegendaryNews. The labels are inactive at this point and
    // have to be found all the same.
    for (const GameObject* menu : {classicMenu, upgradeMenu})
        unlock->m_Announcements.emplace_back(
            menu->transform()->Find(c_LegendaryNews)->gameObject()->GetComponent<Label>());
    legendary->SetActive(true);
    BuildStartScreen(canvas);
    BuildProgressionBar(canvas);
}
