/*
 * Passes the three glide settings to the archive by field name and registers the asset type.
 */
#include "game/racers/GlideProfileData.h"

#include "platform/core/Archive.h"

void GlideProfileData::Visit(Archive& archive) {
    archive.Field("m_Force", m_Force);
    archive.Field("m_GravityAddition", m_GravityAddition);
    archive.Field("m_MinimumVelocity", m_MinimumVelocity, {-200, 0});
}

REGISTER_ASSET(GlideProfileData)
