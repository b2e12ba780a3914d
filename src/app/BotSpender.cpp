/*
 * Spends the coins at the main menu by tapping real buttons, one small step for each call to
 * Spend. Upgrades are tried first, then the shop, and each step reads the current screen afresh to
 * choose its next tap. A tap spans several calls: press, release, then a pause before the next
 * decision. Spend returns true while it is still busy and false once it has nothing left to do,
 * and Reset readies it for the next visit to the menu.
 */
#include "app/BotSpender.h"

#include <array>

#include "app/MenuButtons.h"
#include "app/MetaScreens.h"
#include "framework/shop/Shop.h"
#include "framework/shop/ShopView.h"
#include "game/meta/IncrementalManager.h"
#include "game/ui/IncrementalButton.h"
#include "game/ui/IncrementalMainMenuView.h"
#include "game/ui/IncrementalUI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
/// A tab of the upgrade panel, by name.
const Button* Tab(const IncrementalUI& panel, const char* name) {
    const Transform* tab = panel.transform()->Find(name);
    return tab ? tab->gameObject()->GetComponent<Button>() : nullptr;
}
}  // namespace

void BotSpender::Reset() {
    // m_TappedCategory and m_StepAtTap need no clearing, as they are read only while m_BuyTapped
    // is set.
    m_TriedOtherUpgrade = m_ShopVisited = m_Done = m_BuyTapped = false;
    m_Refused = {};
    m_PagesSeen = 0;
}

bool BotSpender::Spend() {
    Input& input = Engine::Get().System<Input>();
    // An open press is lifted before anything else. The pause that follows lets the tap take
    // effect, so the next decision reads the new step and button states.
    if (m_Tapping) {
        input.FeedPointer(false, m_TapPoint.x, m_TapPoint.y);
        m_Tapping = false;
        m_WaitFrames = c_WaitFrames;
        return true;
    }
    if (m_WaitFrames > 0) {
        --m_WaitFrames;
        return true;
    }
    if (m_Done) return false;
    MetaScreens* menu = FindObjectOfType<MetaScreens>();
    // Upgrades come first; the shop gets its turn when they have nothing to tap, and also while it
    // is open, because SpendOnUpgrades then declines.
    if (menu && (SpendOnUpgrades(*menu) || SpendInShop(*menu))) return true;
    m_Done = true;
    return false;
}

bool BotSpender::SpendOnUpgrades(const MetaScreens& menu) {
    const IncrementalMainMenuView* upgradeMenu = IncrementalMainMenuView::Instance();
    if (!upgradeMenu || !upgradeMenu->Visible() || upgradeMenu->InTransition() || menu.ShopOpen()) return false;
    const IncrementalUI* panel = upgradeMenu->gameObject()->GetComponentInChildren<IncrementalUI>();
    if (!panel) return false;
    const IncrementalButton* buy = panel->m_BuyButton;
    const Image* greyed = buy ? buy->m_UninteractableOverlay.get() : nullptr;
    const IncrementalManager* upgrades = IncrementalManager::Instance();
    const size_t category = size_t(panel->Category);
    // Compared with the step noted at the last buy tap: tapped at step 3 and still at 3 marks the
    // category as refused until Reset, while 4 means the purchase went through and another may
    // follow.
    const int step = upgrades ? upgrades->StepOf(panel->Category) : 0;
    // A tap that bought nothing (the upgrade's own purse said no) is not repeated: a player would give up too.
    if (m_BuyTapped && m_TappedCategory == category && step == m_StepAtTap) m_Refused[category] = true;
    m_BuyTapped = false;
    // A player reads the grey overlay: the step is on sale while it is off.
    if (buy && greyed && !greyed->enabled() && !m_Refused[category]) {
        m_BuyTapped = true;
        m_TappedCategory = category;
        m_StepAtTap = step;
        return Tap(buy->m_Button);
    }
    if (m_TriedOtherUpgrade) return false;
    // Set before the tap, so the other tab is tried once per visit and the two tabs cannot
    // alternate forever.
    m_TriedOtherUpgrade = true;
    return Tap(Tab(*panel, panel->Category == EIncrementalCategory::LEGS ? "ParachuteTab" : "LegsTab"));
}

bool BotSpender::SpendInShop(MetaScreens& menu) {
    QuilloPackages::Meta::Shop::ShopView* shop = menu.shopView();
    if (!shop) return false;
    if (!menu.ShopOpen()) {
        if (m_ShopVisited) return false;
        const Button* shopButton = ReadyMenuButton(MenuButton::Shop);
        // The menu is still fading in: wait for it.
        if (!shopButton) return true;
        if (!Tap(shopButton)) return false;
        // Keeps the bot from opening the shop again after it has closed it.
        m_ShopVisited = true;
        return true;
    }
    // Returning true here just waits, with no tap, until the roulette has stopped.
    if (shop->RouletteRunning()) return true;
    if (Tap(shop->buttonPayment)) return true;
    // Every page once, then out.
    if (++m_PagesSeen < 3 && Tap(shop->nextPage)) return true;
    // Reached when nothing can be bought on the page: the first two such times turn the page, and
    // the third closes the shop. A next-page button that cannot be tapped closes it sooner.
    return Tap(menu.closeButton());
}

bool BotSpender::Tap(const Button* button) {
    // False means that no press was sent, which lets callers fall through to their next choice; a
    // null button is accepted for that reason.
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    std::array<Vector2, 4> corners;
    const auto* rect = button->gameObject()->GetComponent<RectTransform>();
    if (!rect || !Engine::Get().System<CanvasSystem>().GetScreenCorners(*rect, corners)) return false;
    // Opposite corners average to the centre: (100, 200) and (300, 260) give (200, 230). The point
    // is kept because the release must be fed at the same place.
    m_TapPoint = (corners[0] + corners[2]) * 0.5f;
    Engine::Get().System<Input>().FeedPointer(true, m_TapPoint.x, m_TapPoint.y);
    m_Tapping = true;
    return true;
}
