#include "game/ui/UIBinding.h"

#include "framework/shop/ShopView.h"
#include "game/flow/Constants.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/SaveManager.h"
#include "game/ui/CurrencyView.h"
#include "game/ui/EliminationFailureView.h"
#include "game/ui/EliminationSuccessView.h"
#include "game/ui/FailureView.h"
#include "game/ui/IncrementalMainMenuView.h"
#include "game/ui/MainMenuView.h"
#include "game/ui/ProgressionView.h"
#include "game/ui/RewardedVideoView.h"
#include "game/ui/StartView.h"
#include "game/ui/SuccessView.h"
#include "platform/ui/CanvasGroup.h"

namespace {
template <class T> void HideView() {
    if (T* view = T::Instance()) view->Hide();
}

template <class T> void ShowMenu() {
    if (T* menu = T::Instance()) menu->Show(SaveManager::GetLevel());
}

template <class T> void ShowOrHide(bool show) {
    if (!show) return HideView<T>();
    if (T* view = T::Instance()) view->Show();
}

void ShowOrHide(IModeViews::EView view, bool show) {
    switch (view) {
        case IModeViews::EView::SUCCESS:
            return ShowOrHide<SuccessView>(show);
        case IModeViews::EView::FAILURE:
            return ShowOrHide<FailureView>(show);
        case IModeViews::EView::ELIMINATION_SUCCESS:
            return ShowOrHide<EliminationSuccessView>(show);
        case IModeViews::EView::ELIMINATION_FAILURE:
            return ShowOrHide<EliminationFailureView>(show);
    }
}
}  // namespace

void UIBinding::Awake() {
    // Known before the phase machine enters the first main menu.
    m_Incremental = Constants::IsABTestSet(Constants::AbTest::c_Incremental1);
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase, GamePhase newPhase) { OnGamePhaseChanged(newPhase); });
    if (QuilloPackages::Meta::Shop::ShopView* shop = m_ShopView)
        m_ShopSubscription = shop->visibilityChanged.Subscribe([this](auto*) { OnShopVisibilityChanged(); });
    if (GameModeManager* modes = GameModeManager::Instance()) modes->SetViews(this);
}

void UIBinding::OnDestroySpecific() {
    SingletonMB::OnDestroySpecific();
    m_PhaseSubscription.Reset();
    m_ShopSubscription.Reset();
    GameModeManager* modes = GameModeManager::Instance();
    if (modes && modes->Views() == this) modes->SetViews(nullptr);
}

void UIBinding::Show(EView view) { ShowOrHide(view, true); }

void UIBinding::Hide(EView view) { ShowOrHide(view, false); }

void UIBinding::OfferRewardedVideo(std::function<void()> onWatched, std::function<void()> onSkip, float delaySeconds) {
    RewardedVideoView* offer = RewardedVideoView::Instance();
    if (!offer) {
        if (onSkip) onSkip();
        return;
    }
    // The outcomes go in before the countdown starts, because Show(delaySeconds) itself carries no
    // callbacks and Init is what arms the offer.
    offer->Init(std::move(onWatched), std::move(onSkip));
    offer->Show(delaySeconds);
}

void UIBinding::OnGamePhaseChanged(GamePhase newPhase) {
    switch (newPhase) {
        case GamePhase::MAIN_MENU:
            ShowOrHide<CurrencyView>(true);
            // A hide stops the panel blocking touches at once, so the other menu takes every tap. The other
            // menu goes first: its hide takes the cross-promotion down, which the shown menu then brings.
            if (m_Incremental) {
                HideView<MainMenuView>();
                ShowMenu<IncrementalMainMenuView>();
            } else {
                HideView<IncrementalMainMenuView>();
                ShowMenu<MainMenuView>();
            }
            break;
        case GamePhase::START:
            // The race's progress bar takes the top of the screen; the counter returns with the end screen.
            HideView<CurrencyView>();
            HideView<MainMenuView>();
            HideView<IncrementalMainMenuView>();
            ShowProgression();
            ShowOrHide<StartView>(true);
            break;
        case GamePhase::GAME:
            HideView<CurrencyView>();
            ShowOrHide<StartView>(false);
            HideView<MainMenuView>();
            HideView<IncrementalMainMenuView>();
            ShowProgression();
            break;
        case GamePhase::SUCCESS:
        case GamePhase::FAILURE:
            ShowOrHide<ProgressionView>(false);
            ShowOrHide<CurrencyView>(true);
            break;
        case GamePhase::RESET:
            ShowOrHide<FailureView>(false);
            ShowOrHide<SuccessView>(false);
            // A reset may come in the middle of a start or a race (from the debug panel, or a race given up from
            // the pause menu).
            ShowOrHide<StartView>(false);
            ShowOrHide<ProgressionView>(false);
            if (RewardedVideoView* offer = RewardedVideoView::Instance()) offer->Withdraw();
            break;
    }
}

void UIBinding::ShowProgression() {
    ProgressionView* progression = ProgressionView::Instance();
    if (!progression) return;
    // Also makes the view look up the game mode again, so the elimination tips match the race
    // about to run.
    progression->Show();
    progression->UpdateLevelTexts(SaveManager::GetLevel());
}

void UIBinding::OnShopVisibilityChanged() {
    const QuilloPackages::Meta::Shop::ShopView* shop = m_ShopView;
    const CanvasGroup* group = shop ? shop->GetComponent<CanvasGroup>() : nullptr;
    // The shop's group blocks touches exactly while it is open. The upgrade cohort's menu steps aside and
    // returns the same way: the classic one would come back in its place.
    const bool open = group && group->blocksRaycasts();
    if (m_Incremental) {
        if (open) return HideView<IncrementalMainMenuView>();
        return ShowMenu<IncrementalMainMenuView>();
    }
    if (open) return HideView<MainMenuView>();
    ShowMenu<MainMenuView>();
}

REGISTER_COMPONENT(UIBinding)
