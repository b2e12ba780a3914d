#pragma once
#include <vector>

#include "framework/structure/View.h"
#include "game/flow/GamePhase.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class Label;
namespace QuilloPackages::Tool::Collectible {
class CollectibleViewModel;
class ICollectible;
}  // namespace QuilloPackages::Tool::Collectible

/// Every colour theme the wins unlock also brings a Legendary skin not owned yet (the first of the Legendary
/// page's), announced on the main menus until the next race starts. Legendary skins cannot be bought.
class LegendaryUnlock : public QuilloPackages::Tech::Structure::View {
public:
    /// Config id of the Legendary category.
    int m_LegendaryCategoryId = 202;
    /// The menus' announcement labels; "Shop_LegendaryWon" gives their text, "{0}" the skin's name.
    std::vector<Ref<Label>> m_Announcements;

    /// Grants the next Legendary skin not owned yet; the skin, or null when every one is owned.
    QuilloPackages::Tool::Collectible::ICollectible* Grant();

    void Visit(Archive& archive) override;

protected:
    void OnInitialization(QuilloPackages::Tech::Structure::FabricRetailer& retailer) override;
    void OnViewModelsReady() override;
    void DisposeManaged() override;

private:
    void Announce(const std::string& skinName, bool shown);

    QuilloPackages::Tool::Collectible::CollectibleViewModel* m_ViewModel = nullptr;
    Subscription m_ThemeUnlocked;
    Subscription m_PhaseChanged;
};
