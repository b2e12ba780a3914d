#include "game/world/WorldThemeData.h"

#include "platform/core/Transform.h"
#include "platform/ui/Sprite.h"

const Sprite* WorldThemeData::Icon() const { return Sprites::Find(m_Icon); }

void WorldThemeData::Visit(Archive& archive) {
    archive.Field("m_Icon", m_Icon);
    archive.Field("m_UseLanesBorders", m_UseLanesBorders);
    archive.Field("m_BorderWidth", m_BorderWidth);
    archive.Field("m_BorderHeightOffset", m_BorderHeightOffset);
    archive.Field("m_UsePylons", m_UsePylons);
    archive.Field("m_PylonDistance", m_PylonDistance);
    archive.Field("m_PylonPrefab", m_PylonPrefab);
    archive.Field("m_UseFloor", m_UseFloor);
    archive.Field("m_FloorParralaxMovement", m_FloorParralaxMovement);
    archive.Field("m_FloorPrefab", m_FloorPrefab);
    archive.Field("m_FloorStepSize", m_FloorStepSize);
    archive.Field("m_FloorPrefabNumber", m_FloorPrefabNumber);
    archive.Field("m_UseBackgroundElement", m_UseBackgroundElement);
    archive.Field("m_BackgroundElementParallaxMovement", m_BackgroundElementParallaxMovement);
    archive.Field("m_BackgroundElementPrefab", m_BackgroundElementPrefab);
    archive.Field("m_BackgroundElementStepSize", m_BackgroundElementStepSize);
    archive.Field("m_BackgroundElementNumber", m_BackgroundElementNumber);
}

REGISTER_ASSET(WorldThemeData)
