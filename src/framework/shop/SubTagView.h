#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class GameObject;
namespace QuilloPackages::Tool::Collectible {
class Category;
class ICollectible;
}  // namespace QuilloPackages::Tool::Collectible

namespace QuilloPackages::Meta::Shop {

class CollectibleTile;

/// One shop page: a tile per member of its category, and which of them are not owned yet.
class SubTagView : public Component {
public:
    using ICollectible = Tool::Collectible::ICollectible;

    /// The tile template: an object with a CollectibleTile; borrowed.
    Ref<GameObject> tilePrefab;
    /// A tile was selected (with its collectible).
    Event<ICollectible*> onCollectibleSelected;

    /// A tile per member, the member in use selected (without raising the selection).
    void Build(Tool::Collectible::Category* category);
    Tool::Collectible::Category* category() const { return m_Category; }
    const std::vector<CollectibleTile*>& tiles() const { return m_Tiles; }
    /// The tiles whose collectible is not owned yet.
    const std::vector<CollectibleTile*>& availableTiles() const { return m_AvailableTiles; }
    /// The tile of that collectible, or null.
    CollectibleTile* TileOf(const ICollectible* collectible) const;
    /// Only that tile shows as highlighted (null: none); nothing is selected by it.
    void Highlight(CollectibleTile* tile);
    /// A purchase granted that member: its tile is refreshed, leaves the available ones when owned, and is
    /// selected.
    void PurchaseCollectible(ICollectible* collectible);
    bool isActive() const { return m_IsActive; }
    void SetActive(bool active);

private:
    void Select(CollectibleTile* selected);

    Tool::Collectible::Category* m_Category = nullptr;
    std::vector<CollectibleTile*> m_Tiles;
    std::vector<CollectibleTile*> m_AvailableTiles;
    std::vector<Subscription> m_TileSelections;
    bool m_IsActive = false;
};

}  // namespace QuilloPackages::Meta::Shop
