#pragma once
#include "game/ui/View.h"

class GameObject;
class Label;
class UnlockProgressionUI;

/// A title screen between races: the level, the wins towards the next colour theme with their fill
/// animation, play, the shop and, where consent rules apply, the consent settings; with the publisher's
/// cross-promotion and banner.
template <class T> class MainMenuScreen : public View<T> {
public:
    Ref<Label> m_LevelText;
    Ref<UnlockProgressionUI> m_ProgressionUI;
    Ref<GameObject> m_PlayBtn;
    Ref<GameObject> m_GDPRBtn;
    Ref<GameObject> m_ShopBtn;

    using View<T>::Show;
    /// Shows the menu for that level; play waits for a pending theme fill to end.
    void Show(int level);
    void Hide() override;
    /// Starts the race (START with a special start, else GAME).
    void OnPlayButton();
    /// Opens the consent settings; the cross-promotion follows the menu's visibility when they close.
    void OnGDPRButton();
    /// Applies the theme just unlocked while the filled bar shows.
    void DelayedThemeChange();

    void Awake() override;
    void Start() override;
    void Visit(Archive& archive) override;

private:
    Subscription m_FilledSubscription;
    Subscription m_AnimationSubscription;
};

/// The classic main menu.
class MainMenuView : public MainMenuScreen<MainMenuView> {};
