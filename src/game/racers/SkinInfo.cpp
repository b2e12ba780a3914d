/*
 * Registers the skin component and archives its collectible id, racer template and rarity.
 */
#include "game/racers/SkinInfo.h"

#include "game/racers/PlayerController.h"

REGISTER_COMPONENT(SkinInfo)

void SkinInfo::Visit(Archive& archive) {
    archive.Field("m_CollectibleId", m_CollectibleId);
    archive.Field("m_PlayerController", m_PlayerController);
    archive.Field("m_SkinRarity", m_SkinRarity);
}
