#pragma once
#include "framework/structure/SingletonMB.h"
#include "game/flow/GamePhase.h"
#include "game/flow/IModeViews.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace QuilloPackages::Meta::Shop {
class ShopView;
}

/// Shows and hides the screen panels by game phase, and is the game modes' way to their end-of-race
/// panels and the rewarded-video offer (it registers with GameModeManager at creation).
class UIBinding : public SingletonMB<UIBinding>, public IModeViews {
public:
    /// The skin shop's view; set before the binding wakes, it takes the classic main menu's place while open.
    Ref<QuilloPackages::Meta::Shop::ShopView> m_ShopView;

    /// The player is in the cohort "Incremental1".
    bool Incremental() const { return m_Incremental; }

    void Show(EView view) override;
    void Hide(EView view) override;
    /// The offer's skip path runs at once when the scene has no offer panel.
    void OfferRewardedVideo(std::function<void()> onWatched, std::function<void()> onSkip, float delaySeconds) override;

    void Awake() override;
    void OnDestroySpecific() override;

private:
    void OnGamePhaseChanged(GamePhase newPhase);
    /// Shows the race's progress bar with the saved level's numbers.
    void ShowProgression();
    void OnShopVisibilityChanged();

    bool m_Incremental = false;
    Subscription m_PhaseSubscription;
    Subscription m_ShopSubscription;
};
