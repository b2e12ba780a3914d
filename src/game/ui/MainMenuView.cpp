/*
 * Runs the title screen for both menu classes, which share this template. Awake subscribes to the
 * progression widget, and Show then feeds it the wins to display. If a fill is pending, play stays
 * hidden until the widget reports its end; on the way, the full bar triggers the theme change.
 * Consent and cross-promotion go through the publisher SDK, whose callbacks reach the menu through
 * a Ref.
 */
#include "game/ui/MainMenuView.h"

#include "framework/localization/Localization.h"
#include "game/flow/GeneralManager.h"
#include "game/presentation/ZoningManager.h"
#include "game/ui/IncrementalMainMenuView.h"
#include "game/ui/UnlockProgressionUI.h"
#include "platform/core/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Label.h"
#include "publisher/PublisherSdk.h"

using QuilloPackages::Tool::Localization;

namespace {
void Activate(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

template <class T> void MainMenuScreen<T>::Visit(Archive& archive) {
    View<T>::Visit(archive);
    archive.Field("m_LevelText", m_LevelText);
    archive.Field("m_ProgressionUI", m_ProgressionUI);
    archive.Field("m_PlayBtn", m_PlayBtn);
    archive.Field("m_GDPRBtn", m_GDPRBtn);
    archive.Field("m_ShopBtn", m_ShopBtn);
}

template <class T> void MainMenuScreen<T>::Awake() {
    View<T>::Awake();
    // The menu's own wiring to its widget: the theme changes under the full bar, play returns at the end.
    if (UnlockProgressionUI* progression = m_ProgressionUI) {
        m_FilledSubscription = progression->m_OnFilled.Subscribe([this] { DelayedThemeChange(); });
        // This brings play back after Show has hidden it for a pending fill.
        m_AnimationSubscription = progression->m_OnAnimationCompleted.Subscribe([this] {
            Activate(m_PlayBtn, true);
            // Seen once: the menu coming back (from the shop, say) shows the bar where the fill ended.
            if (ZoningManager* zonings = ZoningManager::Instance()) zonings->SettleDisplayData();
        });
    }
}

template <class T> void MainMenuScreen<T>::Start() { Activate(m_ShopBtn, true); }

template <class T> void MainMenuScreen<T>::Show(int level) {
    // Hidden before the request at the end of Show, so that an answer arriving at once is not
    // overwritten.
    Activate(m_GDPRBtn, false);
    View<T>::Show();
    PublisherSdk::ShowCrossPromo(nullptr, nullptr);
    PublisherSdk::ShowBanner(nullptr);

    const Localization* loca = Localization::instance();
    if (Label* label = m_LevelText)
        label->SetText((loca ? loca->GetTranslation("UI_Level") : "") + " " + std::to_string(level));

    // Without a zoning manager the default values of this record are displayed.
    ZoningDisplayData zoning;
    if (const ZoningManager* zonings = ZoningManager::Instance()) zoning = zonings->DisplayData();
    if (UnlockProgressionUI* progression = m_ProgressionUI) {
        progression->gameObject()->SetActive(true);
        progression->UpdateDisplay(zoning.m_FromWins, zoning.m_ToWins, zoning.m_CurrentRequired,
                                   zoning.m_CurrentThumbnail, zoning.m_NextRequired, zoning.m_NextThumbnail);
    }
    // Equal counts mean there is nothing to animate, so play shows at once. Going from 2 wins to
    // 3, it stays hidden until m_OnAnimationCompleted.
    Activate(m_PlayBtn, zoning.m_FromWins == zoning.m_ToWins);

    // The answer may come after Show has returned, so the callback tests the Ref before it touches
    // the button.
    Ref<MainMenuScreen> self(this);
    PublisherSdk::RequestGdprApplicability([self](bool applies) {
        if (MainMenuScreen* menu = self) Activate(menu->m_GDPRBtn, applies);
    });
}

template <class T> void MainMenuScreen<T>::Hide() {
    View<T>::Hide();
    PublisherSdk::HideCrossPromo();
}

template <class T> void MainMenuScreen<T>::OnPlayButton() {
    if (GeneralManager* general = GeneralManager::Instance()) general->PlayGame();
}

template <class T> void MainMenuScreen<T>::OnGDPRButton() {
    Ref<MainMenuScreen> self(this);
    PublisherSdk::ShowGDPRSettings([self] {
        const MainMenuScreen* menu = self;
        // Visibility is read when the settings close, not when they open, as the menu may have
        // been hidden in between.
        if (menu && menu->Visible())
            PublisherSdk::ShowCrossPromo(nullptr, nullptr);
        else
            PublisherSdk::HideCrossPromo();
    });
}

// Called from m_OnFilled, so the theme loads before the completion handler settles the display
// data.
template <class T> void MainMenuScreen<T>::DelayedThemeChange() {
    if (ZoningManager* zonings = ZoningManager::Instance()) zonings->LoadCurrentZoningTheme();
    Haptics::Play(HapticType::Success);
}

// The template's members are defined in this source file, so each menu class needs its
// instantiation here for other sources to link against.
template class MainMenuScreen<MainMenuView>;
template class MainMenuScreen<IncrementalMainMenuView>;

REGISTER_COMPONENT(MainMenuView)
REGISTER_COMPONENT(IncrementalMainMenuView)
