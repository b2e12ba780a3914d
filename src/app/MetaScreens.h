#pragma once
#include <memory>

#include "app/SkinPortraits.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class Button;
class ShopPreviewModelTransformer;
class GameObject;
namespace QuilloPackages::Meta::Shop {
class ShopView;
}

/// The meta-game's screens over the main menus: the skin shop with its showroom, and the settings
/// pop-up's template that the menus' settings buttons copy.
class MetaScreens : public Component {
public:
    static constexpr const char* c_ShopPurchaseDataPath = "Game/ShopPurchaseData";
    static constexpr const char* c_DefaultSkinPath = "Skins/Default";

    /// The shop's close button.
    Button* closeButton() const;
    QuilloPackages::Meta::Shop::ShopView* shopView() const;
    /// Inactive: the menus' settings buttons copy it.
    GameObject* settingsTemplate() const;
    bool ShopOpen() const;

    void Awake() override;
    /// Draws the skins' pictures once a window draws the game.
    void Update() override;

private:
    void BuildShop();
    GameObject* BuildTileTemplate();
    GameObject* BuildSettingsTemplate();
    /// The showroom moves in front of the camera as the shop opens.
    void OnShopVisibilityChanged();

    Ref<Button> m_CloseButton;
    Ref<QuilloPackages::Meta::Shop::ShopView> m_ShopView;
    /// Holds the templates the shop and the settings button copy from, inactive so that they never run.
    Ref<GameObject> m_Templates;
    Ref<GameObject> m_Showroom;
    Ref<GameObject> m_SettingsTemplate;
    Ref<ShopPreviewModelTransformer> m_Inert;
    std::unique_ptr<SkinPortraitStudio> m_Studio;
    bool m_PortraitsDrawn = false;
    Subscription m_ShopShown;
    Subscription m_ShopPreviews;
};
