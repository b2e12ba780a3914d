/*
 * Layers a racer portrait, a lock and a selection mark over the base shop tile. Refresh lets the
 * base fill the tile first, then overrides what it drew from the collectible's state.
 */
#include "game/ui/GameCollectibleTile.h"

#include "framework/collectible/ICollectible.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

void GameCollectibleTile::Refresh() {
    CollectibleTile::Refresh();
    if (Image* icon = collectibleIcon; icon && m_Collectible)
        if (Sprite* portrait = Sprites::Find(PortraitSprite(m_Collectible->Name()))) {
            icon->SetSprite(portrait);
            // White leaves the portrait's own colours unchanged, whatever tint the icon had.
            icon->SetColor(Color::white);
        }
    const bool owned = m_Collectible && m_Collectible->IsMaxedOut();
    // The lock goes by the amount and the press by IsMaxedOut; without a collectible the tile is
    // locked and cannot be pressed.
    if (GameObject* lock = availabilityFeedbackObject) lock->SetActive(!(m_Collectible && m_Collectible->Amount() > 0));
    if (Button* press = toggle) press->SetInteractable(owned);
}

void GameCollectibleTile::UpdateSelection() {
    GameObject* mark = selectedFeedbackObject;
    // The base runs only when there is no mark; otherwise RaiseSelection is called here.
    if (!mark) return CollectibleTile::UpdateSelection();
    mark->SetActive(m_IsSelected);
    RaiseSelection();
}

void GameCollectibleTile::Visit(Archive& archive) {
    CollectibleTile::Visit(archive);
    archive.Field("selectedFeedbackObject", selectedFeedbackObject);
    archive.Field("availabilityFeedbackObject", availabilityFeedbackObject);
}

REGISTER_COMPONENT(GameCollectibleTile)
