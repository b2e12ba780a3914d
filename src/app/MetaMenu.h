#pragma once
#include "game/flow/GamePhase.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class Button;
class GameObject;
class IncrementalUI;
class Toggle;
namespace QuilloPackages::Meta::Shop {
class ShopView;
}

/// The meta-game's screens until the menu screens carry them: a shop button and a settings button on the
/// main menu, the upgrade panel there for the upgrade cohort, the skin shop with its showroom, and the
/// settings pop-up's template.
class MetaMenu : public Component {
public:
    static constexpr const char* c_ShopPurchaseDataPath = "Game/ShopPurchaseData";
    static constexpr const char* c_DefaultSkinPath = "Skins/Default";

    Button* shopButton() const;
    Button* settingsButton() const;
    /// The shop's close button.
    Button* closeButton() const;
    QuilloPackages::Meta::Shop::ShopView* shopView() const;
    /// Null outside the upgrade cohort.
    IncrementalUI* upgrades() const;
    Button* legsTab() const;
    Button* parachuteTab() const;
    bool ShopOpen() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void BuildMenuBar();
    void BuildUpgradePanel(GameObject& bar);
    void BuildShop();
    GameObject* BuildTileTemplate();
    GameObject* BuildSettingsTemplate();
    void OnGamePhaseChanged(GamePhase newPhase);
    /// The menu bar steps aside while the shop is open; the showroom moves in front of the camera.
    void OnShopVisibilityChanged();

    Ref<GameObject> m_MenuBar;
    Ref<Button> m_ShopButton;
    Ref<Button> m_SettingsButton;
    Ref<Button> m_CloseButton;
    Ref<QuilloPackages::Meta::Shop::ShopView> m_ShopView;
    Ref<IncrementalUI> m_Upgrades;
    Ref<Button> m_LegsTab;
    Ref<Button> m_ParachuteTab;
    /// Holds the templates the shop and the settings button copy from, inactive so that they never run.
    Ref<GameObject> m_Templates;
    Ref<GameObject> m_Showroom;
    Subscription m_ShopShown;
    Subscription m_PhaseChanged;
    Subscription m_ShopPreviews;
};
