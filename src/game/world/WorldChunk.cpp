/*
 * Stores the points at which WorldGenerator joins one chunk to the next.
 */
#include "game/world/WorldChunk.h"

#include "platform/core/Transform.h"

void WorldChunk::Visit(Archive& archive) {
    archive.Field("m_StartPoint", m_StartPoint);
    archive.Field("m_EndPoint", m_EndPoint);
}

REGISTER_COMPONENT(WorldChunk)
