/*
 * Fills one shop page with a tile per member of a category and keeps track of the selected tile.
 * Build makes the tiles and routes each tile's selection through Select and then out to the page's
 * own listeners. The available tiles are a subset of the page's tiles, so both lists are rebuilt
 * together and shrink only through purchases in between.
 */
#include "framework/shop/SubTagView.h"

#include <algorithm>

#include "framework/collectible/Category.h"
#include "framework/shop/CollectibleTile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"

namespace QuilloPackages::Meta::Shop {

void SubTagView::Build(Tool::Collectible::Category* category) {
    // The handlers capture raw tile pointers, so they are dropped before the tiles they point to
    // are destroyed.
    m_TileSelections.clear();
    for (CollectibleTile* tile : m_Tiles) Object::DestroyImmediate(tile->gameObject());
    m_Tiles.clear();
    m_AvailableTiles.clear();
    m_Category = category;
    const GameObject* original = tilePrefab;
    // With no category or template the page stays empty, its old tiles already gone.
    if (!category || !original) return;
    for (ICollectible* member : category->Collectibles()) {
        GameObject* copy = Instantiate(original, transform());
        copy->SetActive(true);
        auto* tile = copy->GetComponent<CollectibleTile>();
        if (!tile) continue;
        tile->Init(member, category->GetColor());
        m_Tiles.push_back(tile);
        if (!member->IsMaxedOut()) m_AvailableTiles.push_back(tile);
        m_TileSelections.push_back(tile->onCollectibleSelected.Subscribe([this, tile](ICollectible* selected) {
            Select(tile);
            onCollectibleSelected.Invoke(selected);
        }));
    }
    const ICollectible* used = category->CurrentlyUsedCollectible();
    for (CollectibleTile* tile : m_Tiles) tile->SetSelected(used && tile->Collectible() == used, false);
}

CollectibleTile* SubTagView::TileOf(const ICollectible* collectible) const {
    const auto found = std::find_if(m_Tiles.begin(), m_Tiles.end(),
                                    [collectible](CollectibleTile* t) { return t->Collectible() == collectible; });
    return found == m_Tiles.end() ? nullptr : *found;
}

// Passes false so that passing highlights do not raise a selection.
void SubTagView::Highlight(CollectibleTile* highlighted) {
    for (CollectibleTile* tile : m_Tiles) tile->SetSelected(tile == highlighted, false);
}

void SubTagView::PurchaseCollectible(ICollectible* collectible) {
    CollectibleTile* tile = TileOf(collectible);
    if (!tile) return;
    tile->Refresh();
    // A member that is not maxed out by the purchase keeps its place among the available tiles.
    if (collectible->IsMaxedOut()) std::erase(m_AvailableTiles, tile);
    tile->SetSelected(true);
}

// Only clears the other tiles; the given tile's own state is left as it is.
void SubTagView::Select(CollectibleTile* selected) {
    for (CollectibleTile* tile : m_Tiles)
        if (tile != selected && tile->IsSelected()) tile->SetSelected(false, false);
}

void SubTagView::SetActive(bool active) {
    m_IsActive = active;
    gameObject()->SetActive(active);
}

}  // namespace QuilloPackages::Meta::Shop

using QuilloPackages::Meta::Shop::SubTagView;
REGISTER_COMPONENT(SubTagView)
