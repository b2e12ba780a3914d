/*
 * Registers the leg visual component and archives its list of bones.
 */
#include "game/racers/PlayerLegVisual.h"

#include "platform/core/Archive.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(PlayerLegVisual)

void PlayerLegVisual::Visit(Archive& archive) { archive.Field("m_Bones", m_Bones); }
