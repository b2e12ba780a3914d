/*
 * Puts together the game's panels from code: a builder makes an inactive panel, adds its view
 * component, creates the parts, stores them in the view's fields and switches the panel on last.
 * The two race end screens and the two elimination ones share BuildEndScreen, which hands back a
 * panel still inactive so that the elimination builder can add its round recap. BuildScreens puts
 * the end screens, the video offer and the menus on one canvas, gives the coin counter a canvas of
 * its own, and wakes the binding after them. Button callbacks hold a plain pointer to their
 * panel's view, so the view has to live as long as its buttons.
 */
#include "app/Screens.h"

#include <string>

#include "app/Menus.h"
#include "app/ScreenParts.h"
#include "framework/localization/LocalizedText.h"
#include "framework/shop/ShopView.h"
#include "game/meta/CurrencyFXAnchor.h"
#include "game/ui/CoinCollectFx.h"
#include "game/ui/CurrencyView.h"
#include "game/ui/EliminationFailureView.h"
#include "game/ui/EliminationRoundIcon.h"
#include "game/ui/EliminationRoundRecap.h"
#include "game/ui/EliminationSuccessView.h"
#include "game/ui/FailureView.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/RewardedVideoView.h"
#include "game/ui/ScaleAnimation.h"
#include "game/ui/SuccessView.h"
#include "game/ui/UIBinding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiBuild.h"

using namespace UiBuild;
using namespace ScreenParts;
using QuilloPackages::Tool::Localize;

namespace {
// Over the race and its HUD, under the publisher's ads and menus.
constexpr int c_ScreensSortingOrder = 5;
// The coin counter over the shop (whose prices it explains), under the settings pop-up.
constexpr int c_WalletSortingOrder = 25;
constexpr Vector2 c_WalletSize{340, 110};
// The counter spans 35 to 35 + 110 = 145 from the top, just clear of the result badge that starts
// at 150.
constexpr float c_WalletTop = 35, c_WalletTextSize = 64;

// Colours: a dark veil that lets the race show through yet carries white text on the brightest theme.
const Color c_Veil{0.04f, 0.05f, 0.12f, 0.62f};
const Color c_Panel{0.06f, 0.07f, 0.16f, 0.88f};
const Color c_RowBackground{0, 0, 0, 0.55f};
const Color c_WinColor{1.0f, 0.76f, 0.12f, 1};
// Also marks a lost round and the elimination bar of a row.
const Color c_LoseColor{0.93f, 0.27f, 0.30f, 1};

// Canvas units of the reference canvas.
constexpr float c_TitleSize = 118, c_RowTextSize = 56, c_EarningsSize = 120, c_ButtonTextSize = 76;
// Seven rows take 7 × 104 = 728 of the 780-unit board; four take 416 of the 480-unit one.
constexpr float c_RowPitch = 104;
constexpr Vector2 c_BadgeSize{980, 260}, c_ButtonSize{640, 170};
// Distances from the top of the screen: a board for up to seven racers, or a smaller one under the recap.
constexpr float c_BoardWidth = 940, c_BoardTop = 460, c_BoardHeight = 780;
// The recap ends at 450 + 220 = 670, above the board at 730. Both boards (ending at 1240 and 1210)
// stop short of the earnings, whose top is 1920 - 670 = 1250 on the reference canvas.
constexpr float c_RecapTop = 450, c_EliminationBoardTop = 730, c_EliminationBoardHeight = 480;
// AddRoundIcon centres the icons for exactly this count, so change its offset along with it.
constexpr int c_EliminationRounds = 3;
// Three discs span 2 × 280 + 220 = 780, within the 940-unit recap.
constexpr float c_RoundSpacing = 280, c_RoundTextSize = 34;
constexpr Vector2 c_RoundSize{220, 220}, c_MarkSize{110, 110};
const Color c_RoundNone{0.45f, 0.47f, 0.55f, 1};

/// A full-width leaderboard row: position, name and reward over a dark strip.
void AddLeaderboardRow(GameObject& board) {
    RectTransform* row = Stretch(board, "Row");
    auto* slot = row->gameObject()->AddComponent<LeaderboardPlayerSlot>();
    slot->m_Background = AddImage(Stretch(*row->gameObject(), "Background"), c_RowBackground);
    slot->m_Position =
        OutlinedText(Place(*row->gameObject(), "Position", {0, 0.5f}, {24, 0}, {170, 90}), "", c_RowTextSize);
    // On a 940-unit row the name runs from 190 to 670 and the coins from 676 to 916, so neither
    // can grow without moving the other.
    slot->m_PlayerName =
        OutlinedText(Place(*row->gameObject(), "Name", {0.5f, 0.5f}, {-40, 0}, {480, 90}), "", c_RowTextSize);
    slot->m_CoinAmount =
        OutlinedText(Place(*row->gameObject(), "Coins", {1, 0.5f}, {-24, 0}, {240, 90}), "", c_RowTextSize);
    slot->m_CoinAmount->SetAlignment(TextAlignment::Right);
    // A thin line through the middle of the row, 20 units short of either end.
    slot->m_EliminationBar =
        AddImage(Place(*row->gameObject(), "EliminationBar", {0.5f, 0.5f}, {0, 0}, {900, 10}), c_LoseColor);
    // The amount goes in place of {0}, right behind the coin sprite.
    slot->m_CoinFormatting = "<sprite=\"Coin\" index=0>{0}";
}

// Plain pointers into a panel that BuildEndScreen left inactive; they own nothing and serve to
// finish it.
template <class T> struct EndScreenParts {
    T* view;
    GameObject* object;
    // Has no localisation key when the screen gave an empty one, so the view must write its text.
    Label* continueCaption;
};

/// An end screen: veil, result badge, leaderboard, earnings with the bonus, Continue. The board's top and
/// height leave room for what a screen adds above it; the title and caption are localisation keys (no key: a
/// caption the view sets). The panel stays inactive for the caller to finish.
template <class T> EndScreenParts<T> BuildEndScreen(GameObject& canvas, const std::string& name,
                                                    const std::string& titleKey, const Color& titleColor,
                                                    const std::string& continueKey, float boardTop, float boardHeight) {
    // The view comes first because the parts below are stored in its fields and the button's
    // callback captures it. Any T used here needs those fields and OnContinueButton().
    GameObject* object = PanelObject(canvas, name);
    auto* view = object->AddComponent<T>();
    // As a raycast target the veil catches the touches that miss the button.
    AddImage(Stretch(*object, "Veil"), c_Veil)->SetRaycastTarget(true);

    // Spans 150 to 410 from the top, so whatever a screen puts below it has to start lower than
    // that.
    RectTransform* badge = Place(*object, "Result", {0.5f, 1}, {0, -150}, c_BadgeSize);
    AddImage(badge, titleColor);
    Localize(OutlinedText(Stretch(*badge->gameObject(), "Title"), "", c_TitleSize), titleKey);
    auto* pop = badge->gameObject()->AddComponent<ScaleAnimation>();
    // Waking the panel must not start the pop; the view starts it through m_ResultScaleAnimation.
    pop->playOnAwake = false;
    pop->duration = 0.45f;
    // Keys are time, value and the slopes in and out: the badge grows from nothing to 1.12 at 70%
    // of the duration (about 0.32 s), then settles at its full size.
    pop->curve = AnimationCurve({{0, 0, 0, 4}, {0.7f, 1.12f, 0, 0}, {1, 1, 0, 0}});
    view->m_ResultScaleAnimation = pop;

    RectTransform* container =
        Place(*object, "LeaderboardContainer", {0.5f, 1}, {0, -boardTop}, {c_BoardWidth, boardHeight});
    view->m_LeaderboardContainer = container->gameObject();
    RectTransform* boardRect = Stretch(*container->gameObject(), "Leaderboard");
    // The board gets a single row here, in place before the Leaderboard component is added beside
    // it.
    AddLeaderboardRow(*boardRect->gameObject());
    auto* board = boardRect->gameObject()->AddComponent<Leaderboard>();
    board->m_RowPitch = c_RowPitch;
    view->m_Leaderboard = board;

    // Measured from the bottom: the earnings take 470 to 670, above the Continue button's 200 to
    // 370.
    RectTransform* earnings = Place(*object, "Earnings", {0.5f, 0}, {0, 470}, {940, 200});
    view->m_EarningsObject = earnings->gameObject();
    // The race's coins fly from the earnings to the counter.
    earnings->gameObject()->AddComponent<CurrencyFXAnchor>()->fadingDuration = 0;
    // Shifted left of the centre to make room for the bonus at the right edge.
    view->m_EarningAmount =
        OutlinedText(Place(*earnings->gameObject(), "Amount", {0.5f, 0.5f}, {-120, 0}, {560, 180}), "", c_EarningsSize);
    view->m_MultiplierAmount = OutlinedText(Place(*earnings->gameObject(), "Bonus", {1, 0.5f}, {0, 0}, {380, 160}), "",
                                            c_EarningsSize * 0.8f, c_WinColor);

    // The button's own caption stays empty; the outlined label below replaces it, so that the text
    // has the dark rim.
    Button* button = AddButton(Place(*object, "Continue", {0.5f, 0}, {0, 200}, c_ButtonSize), "", c_ButtonTextSize,
                               c_ContinueColor, [view] { view->OnContinueButton(); });
    Label* caption = OutlinedText(Stretch(*button->gameObject(), "Label"), "", c_ButtonTextSize);
    // Localising with an empty key is skipped, which leaves the caption to the view.
    if (!continueKey.empty()) Localize(caption, continueKey);
    view->m_ContinueButton = button->gameObject();
    button->gameObject()->AddComponent<DefaultFocus>();
    // Offered only at the end of the reveal.
    button->gameObject()->SetActive(false);
    // The caller must still activate the object, or the screen's components do not wake.
    return {view, object, caption};
}

template <class T> void BuildRaceEndScreen(GameObject& canvas, const std::string& name, const std::string& titleKey,
                                           const Color& titleColor) {
    EndScreenParts<T> parts =
        BuildEndScreen<T>(canvas, name, titleKey, titleColor, "UI_Continue", c_BoardTop, c_BoardHeight);
    // A race screen adds nothing to the shared parts, so it can wake at once.
    parts.object->SetActive(true);
}

/// One round: a disc coloured by the result with the round number, and its tick and cross.
EliminationRoundIcon* AddRoundIcon(GameObject& recap, int round) {
    // Rounds count from 0: 0, 1 and 2 land at -280, 0 and 280 around the recap's centre.
    RectTransform* rect = Place(recap, "Round", {0.5f, 0.5f}, {(float(round) - 1) * c_RoundSpacing, 0}, c_RoundSize);
    auto* icon = rect->gameObject()->AddComponent<EliminationRoundIcon>();
    Image* disc = AddImage(rect, Color::white);
    disc->SetSprite(Sprites::Find("Badge"));
    // Inset by 14 on all sides, the core is 192 wide and leaves a ring of the disc visible around
    // it.
    Image* core = AddImage(Stretch(*rect->gameObject(), "Core", {14, 14}, {-14, -14}), Color::white);
    core->SetSprite(Sprites::Find("Badge"));
    // The colours go by position: no result yet, won, lost.
    icon->m_Background = {{disc}, c_RoundNone, c_ContinueColor, c_LoseColor};
    // The core keeps one dark colour whatever the result, so the ring alone shows it and the
    // number stays readable.
    icon->m_Foreground = {{core}, c_Panel, c_Panel, c_Panel};
    icon->m_RoundText = OutlinedText(Stretch(*rect->gameObject(), "Text"), "", c_RoundTextSize);
    // Both marks share one spot, reaching 30 units out of the lower right corner, and each name is
    // also its sprite's name. The comparison below goes through std::string to compare the text,
    // not the addresses of two literals.
    for (const char* mark : {"Tick", "Cross"}) {
        Image* image = AddImage(Place(*rect->gameObject(), mark, {1, 0}, {30, -30}, c_MarkSize), Color::white);
        image->SetSprite(Sprites::Find(mark));
        image->SetType(Image::Type::Filled);
        // With a radial fill a mark can be drawn in gradually by raising its fill amount.
        image->SetFillMethod(Image::FillMethod::Radial360);
        (mark == std::string("Tick") ? icon->m_SuccessTick : icon->m_FailureTick) = image;
    }
    return icon;
}

template <class T> void BuildEliminationEndScreen(GameObject& canvas, const std::string& name,
                                                  const std::string& titleKey, const Color& titleColor) {
    // The empty key leaves the Continue caption unset; the view receives the label below as
    // m_ContinueText.
    EndScreenParts<T> parts =
        BuildEndScreen<T>(canvas, name, titleKey, titleColor, "", c_EliminationBoardTop, c_EliminationBoardHeight);
    RectTransform* recap =
        Place(*parts.object, "RoundRecap", {0.5f, 1}, {0, -c_RecapTop}, {c_BoardWidth, c_RoundSize.y});
    auto* recapComponent = recap->gameObject()->AddComponent<EliminationRoundRecap>();
    recapComponent->m_Canvas = recap->gameObject()->AddComponent<CanvasGroup>();
    // Icons are added in round order, so an icon's index in m_Icons is its round.
    for (int round = 0; round < c_EliminationRounds; ++round)
        recapComponent->m_Icons.push_back(AddRoundIcon(*recap->gameObject(), round));
    parts.view->m_EliminationRoundRecap = recapComponent;
    parts.view->m_ContinueText = parts.continueCaption;
    // Waits until the recap and the caption are in the view, which would otherwise wake without
    // them.
    parts.object->SetActive(true);
}

/// The coin counter at the top middle, between the menus' corner buttons and above the end screens' badge.
void BuildCurrencyView() {
    // Sorting order belongs to a canvas, so the counter needs its own to lie above the shop while
    // the other screens stay below it.
    GameObject* canvasObject = GameObject::Create("Wallet");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetSortingOrder(c_WalletSortingOrder);
    canvas->SetScreenMatchMode(ScreenMatchMode::Expand);
    GameObject* object = PanelObject(*canvasObject, "CurrencyView");
    auto* view = object->AddComponent<CurrencyView>();
    RectTransform* counter = Place(*object, "Counter", {0.5f, 1}, {0, -c_WalletTop}, c_WalletSize);
    // Lets touches through to whatever the counter covers.
    AddImage(counter, c_RowBackground)->SetRaycastTarget(false);
    view->display = OutlinedText(Stretch(*counter->gameObject(), "Amount"), "", c_WalletTextSize);
    // The coins fly into the counter's coin, on the amount's left.
    RectTransform* landing = Place(*counter->gameObject(), "CollectFx", {0, 0.5f}, {60, 0}, {10, 10});
    landing->gameObject()->AddComponent<CoinCollectFx>()->fadingDuration = 0;
    object->SetActive(true);
}

// The offer of another try, stacked around the screen's centre: title, countdown dial, Watch and
// Skip. Both buttons call the view, which also gets the dial's parts to animate.
void BuildRewardedVideoOffer(GameObject& canvas) {
    GameObject* object = PanelObject(canvas, "RewardedVideoView");
    auto* view = object->AddComponent<RewardedVideoView>();
    AddImage(Stretch(*object, "Veil"), c_Veil)->SetRaycastTarget(true);
    Localize(OutlinedText(Place(*object, "Title", {0.5f, 0.5f}, {0, 560}, {1000, 300}), "", c_TitleSize),
             "UI_OneMoreTry");

    RectTransform* dial = Place(*object, "Dial", {0.5f, 0.5f}, {0, 150}, {420, 420});
    AddImage(dial, c_Panel)->SetSprite(Sprites::Find("Badge"));
    // The inset leaves an 18-unit rim of the dark dial around the coloured fill.
    Image* fill = AddImage(Stretch(*dial->gameObject(), "Fill", {18, 18}, {-18, -18}), c_VideoColor);
    fill->SetSprite(Sprites::Find("Badge"));
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Radial360);
    // The sweep begins at twelve o'clock, as on a clock face.
    fill->SetFillOrigin(Image::c_Origin360Top);
    view->m_RoundFillImage = fill;
    view->m_Countdown = OutlinedText(Stretch(*dial->gameObject(), "Countdown"), "", c_TitleSize * 1.3f);

    Button* watch = AddButton(Place(*object, "Watch", {0.5f, 0.5f}, {0, -260}, c_ButtonSize), "", c_ButtonTextSize,
                              c_VideoColor, [view] { view->OnRVClick(); });
    Localize(OutlinedText(Stretch(*watch->gameObject(), "Label"), "", c_ButtonTextSize), "UI_WatchVideo");
    view->m_RVFakeButton = watch;
    watch->gameObject()->AddComponent<DefaultFocus>();
    Button* skip = AddButton(Place(*object, "Skip", {0.5f, 0.5f}, {0, -470}, {440, 130}), "", c_ButtonTextSize * 0.8f,
                             c_SkipColor, [view] { view->OnContinue(); });
    Localize(OutlinedText(Stretch(*skip->gameObject(), "Label"), "", c_ButtonTextSize * 0.8f), "UI_NoThanks");
    view->m_SkipButton = skip;
    // Backing out of the offer counts as declining it, while the default focus rests on Watch.
    skip->gameObject()->AddComponent<BackAction>();
    object->SetActive(true);
}
}  // namespace

// Makes new objects at each call and does not look for earlier ones, so call it once per scene.
// The links must already be filled in, as the shop is read from them here.
void BuildScreens(const MenuLinks& links) {
    GameObject* canvasObject = GameObject::Create("Screens");
    auto* screens = canvasObject->AddComponent<Canvas>();
    screens->SetSortingOrder(c_ScreensSortingOrder);
    screens->SetScreenMatchMode(ScreenMatchMode::Expand);
    GameObject& canvas = *canvasObject;
    BuildRaceEndScreen<SuccessView>(canvas, "SuccessView", "UI_YouWin", c_WinColor);
    BuildRaceEndScreen<FailureView>(canvas, "FailureView", "UI_TryAgain", c_LoseColor);
    BuildEliminationEndScreen<EliminationSuccessView>(canvas, "EliminationSuccessView", "UI_RoundWon", c_WinColor);
    BuildEliminationEndScreen<EliminationFailureView>(canvas, "EliminationFailureView", "UI_Eliminated", c_LoseColor);
    BuildRewardedVideoOffer(canvas);
    BuildMenus(canvas, links);
    BuildCurrencyView();
    // The binding wakes with the shop set: it listens to the shop from its creation.
    GameObject* bindingObject = GameObject::Create("UIBinding");
    // On an active object AddComponent would wake the binding before the assignment of m_ShopView
    // that follows it.
    bindingObject->SetActive(false);
    bindingObject->AddComponent<UIBinding>()->m_ShopView = links.shop;
    // Comes last, when the panels the binding shows and hides exist.
    bindingObject->SetActive(true);
}
