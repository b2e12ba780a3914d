#include "game/world/WorldGenerator.h"

void WorldGenerator::Generate(int additionalLaneCount) { m_CurrentLaneCount = additionalLaneCount + 1; }

void WorldGenerator::Clear() {}

REGISTER_COMPONENT(WorldGenerator)
