/*
 * Passes a layout's start distance and effector list to the archive and registers the asset type.
 */
#include "game/world/FinishZonePlacementData.h"

#include "game/world/FinishZoneEffector.h"

void FinishZonePlacementData::Visit(Archive& archive) {
    archive.Field("m_StartDistance", m_StartDistance, {0, 1000});
    archive.Field("m_Effectors", m_Effectors);
}

REGISTER_ASSET(FinishZonePlacementData)
