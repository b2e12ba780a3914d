#pragma once
#include "framework/structure/View.h"
#include "platform/core/Event.h"

class FSMManager;
namespace QuilloPackages::Meta::Shop {
class Shop;
}

/// Watches the shop's skin in use and reports each change, on the main menu only, so that the racer on
/// show changes the frame after the player equips a skin.
class SkinView : public QuilloPackages::Tech::Structure::View {
public:
    using SkinSelectionEvent = Event<int>;

    /// Id of the label that tags every skin.
    int mainLabel = 10;
    /// The collectible id of the skin now in use.
    SkinSelectionEvent onSkinSelected;

    /// Owned skins (the amounts of every skin category's members); −1 until the shop is ready.
    int GetUnlockedSkinCount() const;

    void Update() override;
    void Visit(Archive& archive) override;

protected:
    void OnInitialization(QuilloPackages::Tech::Structure::FabricRetailer& retailer) override;
    void OnViewModelsReady() override;

private:
    /// The id of the skin in use; 0 when none.
    int CurrentId() const;

    FSMManager* m_FSMMgr = nullptr;
    QuilloPackages::Meta::Shop::Shop* m_Shop = nullptr;
    int m_PrevCollectibleId = 0;
    bool m_IsInitialized = false;
};
