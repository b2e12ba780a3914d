/*
 * Switches the first `count` lane pieces on and the rest off, so a later, smaller count hides
 * pieces again.
 */
#include "game/world/LaneActivator.h"

#include "platform/core/GameObject.h"

void LaneActivator::Activate(int count) {
    for (size_t i = 0; i < m_Lanes.size(); ++i)
        if (GameObject* lane = m_Lanes[i]) lane->SetActive(int(i) < count);
}

REGISTER_COMPONENT(LaneActivator)
