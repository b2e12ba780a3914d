/*
 * Switches an object off by one random draw on Awake; 0.3 removes about three in ten.
 */
#include "game/world/SpawnChances.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

void SpawnChances::Awake() {
    if (Random::value() < m_Chances) gameObject()->SetActive(false);
}

REGISTER_COMPONENT(SpawnChances)
